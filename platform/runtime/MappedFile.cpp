/*
 * Maps a regular file and hands the mapping to a move-only owner that unmaps it once. The
 * descriptor is closed on every path out of open(), since the mapping does not need it.
 */
#include "platform/runtime/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace platform {

std::optional<MappedFile> MappedFile::open(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    // Checks the open descriptor, not the path, so the check and the mapping concern the same
    // file.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    // mmap refuses a length of zero, so an empty file becomes a null pointer with size 0.
    if (size == 0) {
        ::close(fd);
        return MappedFile(nullptr, 0);
    }
    // Populated at once: the caller reads every byte, and one fault-in costs less than many.
    void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ::close(fd);  // the mapping keeps the file
    if (data == MAP_FAILED) {
        return std::nullopt;
    }
    return MappedFile(static_cast<std::uint8_t*>(data), size);
}

MappedFile::~MappedFile() {
    unmap();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        unmap();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

// Null data means an empty file or a moved-from object, with nothing to unmap.
void MappedFile::unmap() {
    if (data_) {
        ::munmap(data_, size_);
        data_ = nullptr;
        size_ = 0;
    }
}

}  // namespace platform
