#include "foundation/logging/LogDestination.h"

#include "foundation/ConfigFormat.h"
#include "platform/device/Uuid.h"

namespace sdk {

LogDestination::LogDestination(std::shared_ptr<const LogTexts> texts)
    : texts_(std::move(texts)),
      lineDates_(texts_->lineDateFormat),
      queue_(std::make_unique<platform::SerialQueue>(
          ConfigFormat::format(texts_->queueNameFormat, {platform::randomUuidString()}))) {}

LogDestination::~LogDestination() {
    drain();
}

std::string LogDestination::send(const LogRecord& record) {
    return line(record);
}

void LogDestination::submit(std::shared_ptr<const LogRecord> record) {
    queued_.fetch_add(1, std::memory_order_relaxed);
    auto task = [this, record = std::move(record)] {
        send(*record);
        if (queued_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            queueBecameIdle();
        }
    };
    if (asynchronous()) {
        queue_->async(std::move(task));
    } else {
        queue_->sync(std::move(task));
    }
}

void LogDestination::perform(platform::Task work) {
    queue_->async(std::move(work));
}

void LogDestination::drain() {
    queue_->drain();
}

std::string LogDestination::formattedDate(std::string_view format, DateFormatter::TimePoint date,
                                          DateFormatter::Zone zone) {
    return DateFormatter(format, zone).format(date);
}

std::string LogDestination::timeStamp(const LogRecord& record) const {
    return lineDates_.format(record.time);
}

std::string LogDestination::line(const LogRecord& record) const {
    return ConfigFormat::format(texts_->lineFormat,
                                {markerForLevel(record.level), timeStamp(record), record.function,
                                 std::to_string(record.line), record.message});
}

}  // namespace sdk
