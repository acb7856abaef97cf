#include "foundation/logging/LogViewerModel.h"

#include <ctime>

#include "foundation/config/ConfigFormat.h"
#include "platform/runtime/SerialQueue.h"

namespace sdk {
namespace {

// Where viewers read files, away from the main thread and from the destinations' queues.
platform::SerialQueue& readerQueue() {
    static platform::SerialQueue queue("log.viewer.reader");
    return queue;
}

std::tm localDay(LogViewerModel::TimePoint date) {
    const std::time_t time = std::chrono::system_clock::to_time_t(date);
    std::tm parts{};
    localtime_r(&time, &parts);
    return parts;
}

bool sameDay(const std::tm& a, const std::tm& b) {
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
}

}  // namespace

LogViewerModel::LogViewerModel(std::shared_ptr<FileLogDestination> destination,
                               std::shared_ptr<const LogTexts> texts)
    : destination_(std::move(destination)), texts_(std::move(texts)) {}

void LogViewerModel::reload(std::function<void(std::string)> completion) const {
    if (!destination_) {
        platform::MainLoop::shared().post(
            [completion = std::move(completion), text = texts_->viewerNoLoggerText] {
                completion(text);
            });
        return;
    }
    readerQueue().asyncThenMain<std::string>(
        [destination = destination_, day = selectedDate_, texts = texts_] {
            std::string text = day ? destination->logTextForDate(day) : destination->allLogText();
            return text.empty() ? texts->viewerEmptyText : text;
        },
        std::move(completion));
}

std::string LogViewerModel::title() const {
    return titleForDay(selectedDate_, std::chrono::system_clock::now());
}

std::string LogViewerModel::titleForDay(std::optional<TimePoint> day, TimePoint now) const {
    if (!day) {
        return texts_->viewerAllTitle;
    }
    const std::tm shown = localDay(*day);
    const std::tm today = localDay(now);
    if (sameDay(shown, today)) {
        return texts_->viewerTodayTitle;
    }
    // The calendar day before today, whatever the length of that day.
    std::tm before = today;
    before.tm_mday -= 1;
    before.tm_hour = 12;
    before.tm_isdst = -1;
    std::mktime(&before);
    if (sameDay(shown, before)) {
        return texts_->viewerYesterdayTitle;
    }
    return DateFormatter(texts_->viewerTitleDateFormat).format(*day);
}

std::vector<LogViewerModel::DayChoice> LogViewerModel::dayChoices() const {
    std::vector<DayChoice> choices{{texts_->viewerAllTitle, std::nullopt}};
    if (!destination_) {
        return choices;
    }
    const TimePoint now = std::chrono::system_clock::now();
    for (const TimePoint day : destination_->logDates()) {
        choices.push_back({titleForDay(day, now), day});
    }
    return choices;
}

std::vector<LogViewerModel::FileChoice> LogViewerModel::fileChoices() const {
    std::vector<FileChoice> choices;
    if (!destination_) {
        return choices;
    }
    for (auto& file : destination_->logFiles()) {
        choices.push_back(
            {ConfigFormat::format(texts_->viewerShareFileFormat, {file.filename().string()}),
             std::move(file)});
    }
    return choices;
}

void LogViewerModel::rawTextForSharing(std::function<void(std::string)> completion) const {
    if (!destination_) {
        return;
    }
    readerQueue().asyncThenMain<std::string>(
        [destination = destination_] { return destination->allRawLogText(); },
        std::move(completion));
}

}  // namespace sdk
