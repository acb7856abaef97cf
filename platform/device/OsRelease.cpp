/*
 * Reads the system's name and version from an os-release file: current() picks the file, read()
 * loads it and parse() extracts the two keys. An unreadable file is parsed as empty text, so the
 * defaults apply.
 */
#include "platform/device/OsRelease.h"

#include "platform/runtime/AtomicFile.h"

#include <sstream>

namespace platform {

namespace {

// Text without a matching pair of quotes comes back unchanged.
std::string unquote(const std::string& value) {
    if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') ||
        value.back() != value.front()) {
        return value;
    }
    const char quote = value.front();
    std::string plain;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        // `"a\"b"` gives a"b. A backslash right before the closing quote has nothing to escape and
        // is kept.
        if (quote == '"' && value[i] == '\\' && i + 2 < value.size()) {
            ++i;
        }
        plain += value[i];
    }
    return plain;
}

}  // namespace

OsRelease OsRelease::current() {
    // With an error code, exists() reports failure as false and does not throw.
    std::error_code error;
    if (std::filesystem::exists("/etc/os-release", error)) {
        return read("/etc/os-release");
    }
    return read("/usr/lib/os-release");
}

OsRelease OsRelease::read(const std::filesystem::path& file) {
    return parse(AtomicFile::read(file).value_or(""));
}

OsRelease OsRelease::parse(const std::string& text) {
    OsRelease release;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string::npos) {
            continue;
        }
        const auto key = line.substr(0, equals);
        auto value = line.substr(equals + 1);
        // Trailing blanks must go before unquote(), which expects the closing quote to be the last
        // character.
        while (!value.empty() && (value.back() == ' ' || value.back() == '\r')) {
            value.pop_back();
        }
        if (key == "NAME") {
            release.name = unquote(value);
        } else if (key == "VERSION_ID") {
            release.versionId = unquote(value);
        }
    }
    if (release.name.empty()) {
        release.name = "Linux";
    }
    return release;
}

}  // namespace platform
