#include "foundation/logging/LogDestination.h"

#include <charconv>
#include <utility>

#include "foundation/config/ConfigFormat.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/device/Uuid.h"

namespace sdk {

LogDestination::LogDestination(ConstructionKey /*key*/, std::shared_ptr<const LogTexts> texts)
    : texts_(std::move(texts)),
      lineDates_(texts_->lineDateFormat),
      lineFormat_(texts_->lineFormat),
      queue_(std::make_unique<platform::SerialQueue>(
          ConfigFormat::format(texts_->queueNameFormat, {platform::randomUuidString()}))) {}

LogDestination::~LogDestination() = default;

std::string LogDestination::send(const LogRecord& record) {
    return line(record);
}

void LogDestination::submit(std::shared_ptr<const LogRecord> record) {
    bool schedule = false;
    {
        std::lock_guard lock(pendingMutex_);
        pending_.push_back(std::move(record));
        schedule = !std::exchange(takeScheduled_, true);
    }
    if (schedule) {
        queue_->async([this] { sendPending(); });
    }
    if (!asynchronous()) {
        // The scheduled take runs until nothing is left, this record included.
        queue_->drain();
    }
}

void LogDestination::sendPending() {
    std::vector<std::shared_ptr<const LogRecord>> batch;
    for (;;) {
        batch.clear();
        {
            std::lock_guard lock(pendingMutex_);
            if (pending_.empty()) {
                takeScheduled_ = false;
                break;
            }
            batch.swap(pending_);
        }
        for (auto& taken : batch) {
            // Let go of each record while it is still in the cache, not after the whole batch.
            const std::shared_ptr<const LogRecord> record = std::move(taken);
            deliver(*record);
        }
    }
    queueBecameIdle();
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

const std::string& LogDestination::timeStamp(const LogRecord& record) const {
    const auto millisecond = std::chrono::floor<std::chrono::milliseconds>(record.time);
    if (stamp_.empty() || millisecond != stampTime_) {
        stampTime_ = millisecond;
        stamp_.clear();
        lineDates_.appendFormatted(stamp_, millisecond, stampSecond_);
    }
    return stamp_;
}

std::string LogDestination::line(const LogRecord& record) const {
    std::string out;
    appendLine(record, out);
    return out;
}

void LogDestination::appendLine(const LogRecord& record, std::string& out) const {
    function_.clear();
    SDKLogger::appendShortFunctionName(record.function, function_);
    message_.clear();
    record.appendMessage(message_);
    char lineNumber[16];
    const auto lineNumberEnd =
        std::to_chars(lineNumber, lineNumber + sizeof lineNumber, record.line).ptr;
    // The texts outlive the call, so the arguments only refer to them.
    const FormatArgument arguments[] = {
        FormatArgument::borrowing(markerForLevel(record.level)),
        FormatArgument::borrowing(timeStamp(record)), FormatArgument::borrowing(function_),
        FormatArgument::borrowing(std::string_view(lineNumber, lineNumberEnd)),
        FormatArgument::borrowing(message_)};
    lineFormat_.appendFormatted(out, arguments);
}

}  // namespace sdk
