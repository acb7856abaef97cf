#include "platform/runtime/AtomicFile.h"

#include "platform/runtime/FileDescriptorIO.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <system_error>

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

// Writes the bytes to a synced temporary file beside `path`, creating missing folders; on
// success `temporary` names it.
std::optional<Error> writeTemporary(const fs::path& path, std::string_view bytes,
                                    AtomicFile::Mode mode, std::string& temporary) {
    if (!path.has_filename()) {
        return fileError(EISDIR, "cannot write", path);
    }
    const bool secret = mode == AtomicFile::Mode::secret;
    if (auto error = makeFolders(folderOf(path), secret ? 0700 : 0755)) {
        return error;
    }

    // mkostemp creates the file 0600, so a secret is never readable by others. The name is
    // built front to back: prepending to a temporary string makes GCC 12 warn at -O2 and above.
    std::string temporaryName = ".";
    temporaryName += path.filename().native();
    temporaryName += ".tmp-XXXXXX";
    temporary = (folderOf(path) / temporaryName).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return fileError(errno, "cannot create a temporary file for", path);
    }
    const bool written =
        (secret || ::fchmod(fd, 0644) == 0) && writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int code = errno;
    if (::close(fd) != 0 || !written) {
        const int reported = written ? errno : code;
        ::unlink(temporary.c_str());
        return fileError(reported, "cannot write", path);
    }
    return std::nullopt;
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
    std::string temporary;
    if (auto error = writeTemporary(path, bytes, mode, temporary)) {
        return error;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int reported = errno;
        ::unlink(temporary.c_str());
        return fileError(reported, "cannot replace", path);
    }
    return syncFolder(folderOf(path));
}

std::optional<Error> AtomicFile::create(const fs::path& path, std::string_view bytes, Mode mode) {
    std::string temporary;
    if (auto error = writeTemporary(path, bytes, mode, temporary)) {
        return error;
    }
    if (!renameExclusively(temporary, path)) {
        const int reported = errno;
        ::unlink(temporary.c_str());
        return fileError(reported, "cannot create", path);
    }
    return syncFolder(folderOf(path));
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
