#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/logging/DateFormatter.h"
#include "foundation/logging/LineScrambler.h"
#include "foundation/logging/LogDestination.h"
#include "foundation/logging/LogFileWriter.h"

namespace sdk {

// Keeps the log on disk: one file per day in one folder, named by the file date format, each
// line optionally scrambled (LineScrambler), files older than keepDays deleted by purgeOldFiles.
//
// Lines are encoded on the queue and gathered while more lines wait behind them; the gathered
// bytes are written as soon as the queue has no line left, or when they grow large.
class FileLogDestination final : public LogDestination {
  public:
    using TimePoint = DateFormatter::TimePoint;

    // The folder of the plain constructor: "FileLogDestination" under the container's caches.
    static std::filesystem::path defaultFolder();
    // Where older versions kept the day files: "FileLogDestination" under the container's
    // Documents (not created by asking).
    static std::filesystem::path olderDefaultFolder();

    explicit FileLogDestination(ConstructionKey key, std::filesystem::path folder = defaultFolder(),
                                std::shared_ptr<const LogTexts> texts = LogTexts::shared());

    const std::filesystem::path& folder() const { return folder_; }
    // A folder an older version wrote day files to: its files are read beside the folder's own
    // and purged by the same rule, and the folder is removed once the purge empties it. Set
    // before the destination is shared.
    void setOlderFolder(std::filesystem::path folder) { olderFolder_ = std::move(folder); }
    // Below 1, purgeOldFiles deletes nothing.
    int keepDays() const { return keepDays_.load(std::memory_order_relaxed); }
    void setKeepDays(int days) { keepDays_.store(days, std::memory_order_relaxed); }
    bool scramblesLines() const { return scramblesLines_.load(std::memory_order_relaxed); }
    void setScramblesLines(bool value) { scramblesLines_.store(value, std::memory_order_relaxed); }
    // Flush each write to storage before going on.
    bool synchronizesWrites() const { return synchronizesWrites_.load(std::memory_order_relaxed); }
    void setSynchronizesWrites(bool value) {
        synchronizesWrites_.store(value, std::memory_order_relaxed);
    }

    std::string send(const LogRecord& record) override;

    // The day file of a date.
    std::filesystem::path fileForDate(TimePoint date) const;
    std::filesystem::path currentFile() const;
    // Appends one line at once (scrambled when scramblesLines is on). False when it cannot be
    // encoded or written.
    bool appendLine(std::string_view line, const std::filesystem::path& file);
    bool writeData(std::string_view bytes, const std::filesystem::path& file);

    // Reading, from any thread.
    // The regular, non-hidden files of the folder and the older folder, newest first by creation
    // date.
    std::vector<std::filesystem::path> logFiles() const;
    // The file's text, unscrambled when scramblesLines is on: a stored line that does not decode
    // is skipped, and so is an unfinished last line. Empty when the file cannot be read.
    std::string readFile(const std::filesystem::path& file) const;
    // The day's text, the older folder's first; empty for no day.
    std::string logTextForDate(std::optional<TimePoint> day) const;
    // Every non-empty file, newest first, each after a header line naming it.
    std::string allLogText() const;
    // The same with each file as stored.
    std::string allRawLogText() const;
    // The days of the files whose names are dates, newest first.
    std::vector<TimePoint> logDates() const;

    // Deletes the files created more than keepDays days ago; errors are ignored.
    void purgeOldFiles();
    // The same on the destination's queue, after the lines queued before.
    void schedulePurge();

    // The earlier of the file's birth time (where the file system records one) and its
    // modification time; nothing when the file cannot be examined.
    static std::optional<TimePoint> creationDate(const std::filesystem::path& file);

  protected:
    void deliver(const LogRecord& record) override;
    void queueBecameIdle() override;

  private:
    // Gathers the line for the day file of its time.
    void store(const LogRecord& record, std::string_view line);
    // Appends the line as the file stores it, with its line feed; false when it cannot be
    // encoded.
    bool appendStoredLine(std::string_view line, std::string& out);
    std::string joinedText(bool raw) const;
    bool writeGathered();

    std::filesystem::path folder_;
    std::optional<std::filesystem::path> olderFolder_;
    DateFormatter fileNames_;
    std::atomic<int> keepDays_{7};
    std::atomic<bool> scramblesLines_{false};
    std::atomic<bool> synchronizesWrites_{false};

    std::mutex writerMutex_;  // appendLine may be called beside the queue
    LogFileWriter writer_;
    // Queue only: the line being built, kept so that its capacity serves the next one.
    std::string line_;
    // Queue only: the bytes gathered for one file.
    std::string gathered_;
    std::filesystem::path gatheredFile_;
    std::chrono::system_clock::time_point gatheredSecond_{};
};

}  // namespace sdk
