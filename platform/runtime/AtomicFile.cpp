#include "platform/runtime/AtomicFile.h"

#include "platform/runtime/FileDescriptorIO.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

namespace platform {
namespace {

namespace fs = std::filesystem;

Error fileError(int code, const std::string& what, const fs::path& path) {
    return Error{"platform.file", code,
                 what + " " + path.string() + ": " + std::generic_category().message(code)};
}

// Makes a rename or unlink in the folder durable.
std::optional<Error> syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return fileError(errno, "cannot open folder", folder);
    }
    // Some file systems cannot sync a directory; the change itself has happened.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int code = errno;
    ::close(fd);
    if (!synced) {
        return fileError(code, "cannot sync folder", folder);
    }
    return std::nullopt;
}

// Creates each missing folder of `folder` with the given permissions, durably.
std::optional<Error> makeFolders(const fs::path& folder, mode_t permissions) {
    fs::path partial;
    for (const fs::path& part : folder) {
        const fs::path parent = partial.empty() ? fs::path(".") : partial;
        partial /= part;
        if (::mkdir(partial.c_str(), permissions) == 0) {
            if (auto error = syncFolder(parent)) {
                return error;
            }
        } else if (errno != EEXIST) {
            return fileError(errno, "cannot create folder", partial);
        }
    }
    return std::nullopt;
}

fs::path folderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporarySuffix = kTemporaryMark.size() + 6;  // mkostemp's XXXXXX

bool isTemporaryName(const std::string& name) {
    return name.size() > kTemporarySuffix + 1 && name.front() == '.' &&
           name.compare(name.size() - kTemporarySuffix, kTemporaryMark.size(), kTemporaryMark) == 0;
}

// A folder being written to. Writers hold its lock shared from creating their temporary file
// until it is renamed; a writer that gets the lock alone knows that every temporary file in the
// folder was left by a killed writer (they hold a copy of some file, secrets included) and
// removes them first.
class FolderWrite {
  public:
    explicit FolderWrite(const fs::path& folder) : folder_(folder) {
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) {
            return;
        }
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            removeStaleTemporaries();
        }
        while (::flock(fd_, LOCK_SH) != 0 && errno == EINTR) {
        }
    }
    FolderWrite(const FolderWrite&) = delete;
    FolderWrite& operator=(const FolderWrite&) = delete;
    ~FolderWrite() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    // Makes the rename durable.
    std::optional<Error> sync() const {
        if (fd_ < 0) {
            return syncFolder(folder_);
        }
        // Some file systems cannot sync a directory; the change itself has happened.
        if (::fsync(fd_) != 0 && errno != EINVAL) {
            return fileError(errno, "cannot sync folder", folder_);
        }
        return std::nullopt;
    }

  private:
    void removeStaleTemporaries() const {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder_, error)) {
            if (isTemporaryName(entry.path().filename().string())) {
                ::unlink(entry.path().c_str());
            }
        }
    }

    fs::path folder_;
    int fd_ = -1;
};

// A synced temporary file beside `path` holding the bytes, still owner-only (0600 from
// mkostemp): its final mode is given only once it has its name, so neither a kill nor a failure
// leaves a copy that others may read.
class TemporaryFile {
  public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!name_.empty()) {
            ::unlink(name_.c_str());
        }
    }

    std::optional<Error> write(const fs::path& path, std::string_view bytes) {
        // The name is built front to back: prepending to a temporary string makes GCC 12 warn
        // at -O2 and above.
        std::string temporaryName = ".";
        temporaryName += path.filename().native();
        temporaryName += std::string(kTemporaryMark) + "XXXXXX";
        std::string name = (folderOf(path) / temporaryName).string();
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ < 0) {
            return fileError(errno, "cannot create a temporary file for", path);
        }
        name_ = std::move(name);
        if (!writeAll(fd_, bytes) || ::fsync(fd_) != 0) {
            return fileError(errno, "cannot write", path);
        }
        return std::nullopt;
    }
    const std::string& name() const { return name_; }
    // The file now has its final name: it is no longer removed, and takes its final mode.
    std::optional<Error> named(const fs::path& path, AtomicFile::Mode mode) {
        name_.clear();
        const int fd = std::exchange(fd_, -1);
        const bool moded = mode == AtomicFile::Mode::secret || ::fchmod(fd, 0644) == 0;
        const int code = errno;
        if (::close(fd) != 0 || !moded) {
            return fileError(moded ? errno : code, "cannot write", path);
        }
        return std::nullopt;
    }

  private:
    int fd_ = -1;
    std::string name_;
};

// Writes `bytes` under `path` through a temporary file, which `place` gives its name.
template <class Place>
std::optional<Error> writeThrough(const fs::path& path, std::string_view bytes,
                                  AtomicFile::Mode mode, const char* failure, Place place) {
    if (!path.has_filename()) {
        return fileError(EISDIR, "cannot write", path);
    }
    const bool secret = mode == AtomicFile::Mode::secret;
    if (auto error = makeFolders(folderOf(path), secret ? 0700 : 0755)) {
        return error;
    }
    const FolderWrite folder(folderOf(path));
    TemporaryFile temporary;
    if (auto error = temporary.write(path, bytes)) {
        return error;
    }
    if (!place(temporary.name(), path)) {
        return fileError(errno, failure, path);
    }
    if (auto error = temporary.named(path, mode)) {
        return error;
    }
    return folder.sync();
}

// Gives the temporary file the name `path` unless that name is taken. File systems without
// an exclusive rename get a hard link, which fails on a taken name just the same.
bool renameExclusively(const std::string& temporary, const fs::path& path) {
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    if (::link(temporary.c_str(), path.c_str()) != 0) {
        return false;
    }
    ::unlink(temporary.c_str());
    return true;
}

}  // namespace

std::optional<Error> AtomicFile::write(const fs::path& path, std::string_view bytes, Mode mode) {
    return writeThrough(path, bytes, mode, "cannot replace",
                        [](const std::string& temporary, const fs::path& target) {
                            return ::rename(temporary.c_str(), target.c_str()) == 0;
                        });
}

std::optional<Error> AtomicFile::create(const fs::path& path, std::string_view bytes, Mode mode) {
    return writeThrough(path, bytes, mode, "cannot create", renameExclusively);
}

std::optional<std::string> AtomicFile::read(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    // Read straight into the result, sized from the file with one byte to spare so that the
    // read which finds the end needs no growth; a file that grows meanwhile is read to its end.
    struct stat info {};
    std::size_t capacity = 16384;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        capacity = static_cast<std::size_t>(info.st_size) + 1;
    }
    std::string contents(capacity, '\0');
    std::size_t size = 0;
    for (;;) {
        if (size == contents.size()) {
            contents.resize(contents.size() * 2);
        }
        const ssize_t count = ::read(fd, contents.data() + size, contents.size() - size);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        size += static_cast<std::size_t>(count);
    }
    ::close(fd);
    contents.resize(size);
    return contents;
}

std::optional<Error> AtomicFile::remove(const fs::path& path) {
    if (::unlink(path.c_str()) != 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        return fileError(errno, "cannot remove", path);
    }
    return syncFolder(folderOf(path));
}

}  // namespace platform
