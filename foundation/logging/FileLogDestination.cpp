#include "foundation/logging/FileLogDestination.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "foundation/config/ConfigFormat.h"
#include "platform/runtime/AppContainer.h"

namespace sdk {
namespace {

// Gathered bytes are written once they reach this size even while lines keep coming.
constexpr std::size_t kGatherLimit = 64 * 1024;

DateFormatter::TimePoint fromStatxTime(const struct statx_timestamp& time) {
    return DateFormatter::TimePoint(std::chrono::duration_cast<DateFormatter::TimePoint::duration>(
        std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec)));
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) {
        return std::nullopt;
    }
    return text;
}

}  // namespace

std::filesystem::path FileLogDestination::defaultFolder() {
    return platform::AppContainer::current().caches() / "FileLogDestination";
}

std::filesystem::path FileLogDestination::olderDefaultFolder() {
    return platform::AppContainer::current().root() / "Documents" / "FileLogDestination";
}

FileLogDestination::FileLogDestination(ConstructionKey key, std::filesystem::path folder,
                                       std::shared_ptr<const LogTexts> texts)
    : LogDestination(key, texts), folder_(std::move(folder)), fileNames_(texts->fileDateFormat) {}

std::string FileLogDestination::send(const LogRecord& record) {
    std::string text = line(record);
    store(record, text);
    return text;
}

void FileLogDestination::deliver(const LogRecord& record) {
    line_.clear();
    LogDestination::appendLine(record, line_);
    store(record, line_);
}

void FileLogDestination::store(const LogRecord& record, std::string_view text) {
    if (text.empty()) {
        return;
    }
    // The day's name is made again once a second at most.
    const auto second = std::chrono::floor<std::chrono::seconds>(record.time);
    if (gatheredFile_.empty() || second != gatheredSecond_) {
        std::filesystem::path file = fileForDate(record.time);
        if (file != gatheredFile_) {
            writeGathered();
            gatheredFile_ = std::move(file);
        }
        gatheredSecond_ = second;
    }
    if (!appendStoredLine(text, gathered_)) {
        return;  // no random bytes for the key: the line is lost, the app goes on
    }
    if (gathered_.size() >= kGatherLimit) {
        writeGathered();
    }
}

void FileLogDestination::queueBecameIdle() {
    writeGathered();
}

bool FileLogDestination::writeGathered() {
    if (gathered_.empty()) {
        return true;
    }
    const bool written = writeData(gathered_, gatheredFile_);
    gathered_.clear();
    return written;
}

std::filesystem::path FileLogDestination::fileForDate(TimePoint date) const {
    return folder_ / fileNames_.format(date);
}

std::filesystem::path FileLogDestination::currentFile() const {
    return fileForDate(std::chrono::system_clock::now());
}

bool FileLogDestination::appendStoredLine(std::string_view line, std::string& out) {
    if (!scramblesLines()) {
        out += line;
    } else if (!LineScrambler::appendScrambled(line, out)) {
        return false;
    }
    out += '\n';
    return true;
}

bool FileLogDestination::appendLine(std::string_view line, const std::filesystem::path& file) {
    if (file.empty()) {
        return false;
    }
    std::string stored;
    return appendStoredLine(line, stored) && writeData(stored, file);
}

bool FileLogDestination::writeData(std::string_view bytes, const std::filesystem::path& file) {
    std::lock_guard lock(writerMutex_);
    return writer_.append(file, bytes, synchronizesWrites());
}

std::optional<DateFormatter::TimePoint> FileLogDestination::creationDate(
    const std::filesystem::path& file) {
    struct statx info {};
    if (::statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0 ||
        !(info.stx_mask & STATX_MTIME)) {
        return std::nullopt;
    }
    const TimePoint modified = fromStatxTime(info.stx_mtime);
    if (info.stx_mask & STATX_BTIME) {
        return std::min(fromStatxTime(info.stx_btime), modified);
    }
    return modified;
}

std::vector<std::filesystem::path> FileLogDestination::logFiles() const {
    std::vector<std::pair<TimePoint, std::filesystem::path>> dated;
    std::vector<std::filesystem::path> folders{folder_};
    if (olderFolder_) {
        folders.push_back(*olderFolder_);
    }
    for (const auto& folder : folders) {
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            const std::filesystem::path& file = it->path();
            if (file.filename().string().starts_with('.') || !it->is_regular_file(error)) {
                continue;
            }
            if (const auto created = creationDate(file)) {
                dated.emplace_back(*created, file);
            }
        }
    }
    std::sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
    });
    std::vector<std::filesystem::path> files;
    files.reserve(dated.size());
    for (auto& entry : dated) {
        files.push_back(std::move(entry.second));
    }
    return files;
}

std::string FileLogDestination::readFile(const std::filesystem::path& file) const {
    const auto text = readWholeFile(file);
    if (!text) {
        return {};
    }
    if (!scramblesLines()) {
        return *text;
    }
    return LineScrambler::unscrambledText(*text).text;
}

std::string FileLogDestination::logTextForDate(std::optional<TimePoint> day) const {
    if (!day) {
        return {};
    }
    const std::filesystem::path file = fileForDate(*day);
    std::string text = olderFolder_ ? readFile(*olderFolder_ / file.filename()) : std::string();
    return text + readFile(file);
}

std::string FileLogDestination::joinedText(bool raw) const {
    std::string result;
    for (const auto& file : logFiles()) {
        const std::string text = raw ? readWholeFile(file).value_or(std::string()) : readFile(file);
        if (text.empty()) {
            continue;
        }
        result += ConfigFormat::format(texts().fileHeaderFormat, {file.filename().string()});
        result += '\n';
        result += text;
        result += '\n';
    }
    return result;
}

std::string FileLogDestination::allLogText() const {
    return joinedText(false);
}

std::string FileLogDestination::allRawLogText() const {
    return joinedText(true);
}

std::vector<FileLogDestination::TimePoint> FileLogDestination::logDates() const {
    std::vector<TimePoint> dates;
    for (const auto& file : logFiles()) {
        if (const auto date = fileNames_.parse(file.filename().string())) {
            dates.push_back(*date);
        }
    }
    std::sort(dates.begin(), dates.end(), std::greater<>());
    // A day may have a file in both folders.
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    return dates;
}

void FileLogDestination::purgeOldFiles() {
    const int days = keepDays();
    if (days < 1) {
        return;
    }
    const TimePoint cutOff = std::chrono::system_clock::now() - std::chrono::hours(24) * days;
    for (const auto& file : logFiles()) {
        const auto created = creationDate(file);
        if (created && *created < cutOff) {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
        }
    }
    if (olderFolder_) {
        std::error_code ignored;  // a folder that still holds files stays
        std::filesystem::remove(*olderFolder_, ignored);
    }
}

void FileLogDestination::schedulePurge() {
    perform([this] { purgeOldFiles(); });
}

}  // namespace sdk
