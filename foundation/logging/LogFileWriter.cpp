#include "foundation/logging/LogFileWriter.h"

#include "platform/runtime/FileDescriptorIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <system_error>
#include <vector>

namespace sdk {
namespace {

// Cuts the file back to just after its last line feed (to nothing when it has none).
bool cutUnfinishedTail(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return false;
    }
    off_t end = info.st_size;
    std::vector<char> chunk(4096);
    while (end > 0) {
        const off_t start =
            end > static_cast<off_t>(chunk.size()) ? end - static_cast<off_t>(chunk.size()) : 0;
        const auto length = static_cast<std::size_t>(end - start);
        if (::pread(fd, chunk.data(), length, start) != static_cast<ssize_t>(length)) {
            return false;
        }
        for (std::size_t i = length; i > 0; --i) {
            if (chunk[i - 1] == '\n') {
                const off_t keep = start + static_cast<off_t>(i);
                return keep == info.st_size || ::ftruncate(fd, keep) == 0;
            }
        }
        end = start;
    }
    return info.st_size == 0 || ::ftruncate(fd, 0) == 0;
}

}  // namespace

LogFileWriter::~LogFileWriter() {
    close();
}

void LogFileWriter::close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    path_.clear();
}

bool LogFileWriter::isStillLinked() const {
    struct stat info {};
    return ::fstat(fd_, &info) == 0 && info.st_nlink > 0;
}

bool LogFileWriter::open(const std::filesystem::path& file) {
    close();
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
    const int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    if (!cutUnfinishedTail(fd)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = file;
    return true;
}

bool LogFileWriter::append(const std::filesystem::path& file, std::string_view bytes,
                           bool synchronize) {
    if (file.empty()) {
        return false;
    }
    if ((fd_ < 0 || path_ != file || !isStillLinked()) && !open(file)) {
        return false;
    }
    if (!platform::writeAll(fd_, bytes) || (synchronize && ::fdatasync(fd_) != 0)) {
        // Part of the bytes may have reached the file; reopening cuts them off.
        close();
        return false;
    }
    return true;
}

}  // namespace sdk
