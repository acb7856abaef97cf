#pragma once

#include <filesystem>
#include <string_view>

namespace sdk {

// Appends whole lines to one file at a time and keeps it open between appends.
//
// A write cut short (the process killed, the disk full) can leave an unfinished line at the end
// of a file. Opening a file cuts such a tail off, so the next line starts on a line of its own
// and never fuses with the broken piece.
class LogFileWriter {
  public:
    LogFileWriter() = default;
    ~LogFileWriter();
    LogFileWriter(const LogFileWriter&) = delete;
    LogFileWriter& operator=(const LogFileWriter&) = delete;

    // Appends the bytes (ending in a line feed) to the file, creating it and its folder when
    // missing, or again when it was removed since the last append. Answers false when the file
    // cannot be opened or written; never throws.
    bool append(const std::filesystem::path& file, std::string_view bytes, bool synchronize);
    void close();

  private:
    bool open(const std::filesystem::path& file);
    bool isStillLinked() const;

    int fd_ = -1;
    std::filesystem::path path_;
};

}  // namespace sdk
