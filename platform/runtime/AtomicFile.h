#pragma once

#include "platform/runtime/Error.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Whole-file persistence that survives a crash or kill at any instant: a reader
// sees either the previous contents or the new ones, never a mix.
class AtomicFile {
  public:
    enum class Mode {
        normal,  // 0644
        secret,  // 0600, and folders it creates are 0700
    };

    // Writes the bytes to a temporary file in the same folder, syncs it, renames it
    // over `path` and syncs the folder. Creates missing parent folders. Answers
    // nothing on success, else the error (domain "platform.file", code errno).
    static std::optional<Error> write(const std::filesystem::path& path, std::string_view bytes,
                                      Mode mode = Mode::normal);

    // Like write, but never replaces a file: when `path` exists already, nothing changes and
    // the error's code is EEXIST.
    static std::optional<Error> create(const std::filesystem::path& path, std::string_view bytes,
                                       Mode mode = Mode::normal);

    // The whole file; nothing when it is missing or cannot be read.
    static std::optional<std::string> read(const std::filesystem::path& path);

    // Removes the file durably. Answers nothing on success or when it was absent.
    static std::optional<Error> remove(const std::filesystem::path& path);
};

}  // namespace platform
