#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The operating system's identification from an os-release file.
struct OsRelease {
    std::string name;       // NAME, "Linux" when absent
    std::string versionId;  // VERSION_ID, empty when absent (rolling releases)

    // Reads /etc/os-release, else /usr/lib/os-release, as the standard says.
    static OsRelease current();
    static OsRelease read(const std::filesystem::path& file);
    // The KEY=value lines of the format, values optionally quoted with
    // backslash escapes inside double quotes.
    static OsRelease parse(const std::string& text);
};

}  // namespace platform
