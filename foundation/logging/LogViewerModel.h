#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/logging/FileLogDestination.h"

namespace sdk {

// What the log viewer screen shows, without the screen: the text of the chosen day (or of all
// days), the title, the days to choose from and the files to share. Files are read off the main
// thread; results come back on the main loop.
class LogViewerModel {
  public:
    using TimePoint = FileLogDestination::TimePoint;
    struct DayChoice {
        std::string title;
        std::optional<TimePoint> day;  // nothing: all days
    };
    struct FileChoice {
        std::string title;
        std::filesystem::path file;
    };

    // No destination: the file destination was not installed.
    explicit LogViewerModel(std::shared_ptr<FileLogDestination> destination,
                            std::shared_ptr<const LogTexts> texts = LogTexts::shared());

    const std::shared_ptr<FileLogDestination>& destination() const { return destination_; }
    const std::optional<TimePoint>& selectedDate() const { return selectedDate_; }
    void setSelectedDate(std::optional<TimePoint> day) { selectedDate_ = day; }

    // The text to show: the chosen day's text or all days', the empty text when there is none,
    // the no-logger text without a destination.
    void reload(std::function<void(std::string)> completion) const;
    // "All days", "Today", "Yesterday" or the day in the title format.
    std::string title() const;
    std::string titleForDay(std::optional<TimePoint> day, TimePoint now) const;
    // All days first, then each day that has a file, newest first.
    std::vector<DayChoice> dayChoices() const;
    // Each file, newest first, titled by the share format.
    std::vector<FileChoice> fileChoices() const;
    // Every file as stored, still scrambled, with the header lines; empty when there is none.
    void rawTextForSharing(std::function<void(std::string)> completion) const;

  private:
    std::shared_ptr<FileLogDestination> destination_;
    std::shared_ptr<const LogTexts> texts_;
    std::optional<TimePoint> selectedDate_;
};

}  // namespace sdk
