/*
 * Finds the pictures folder by trying the environment, then the user-dirs file, then a fixed name
 * under the home folder. The file's text is cut into lines by fromDirsFile, and entryValue parses
 * each line strictly: a line that does not fit gives nothing and leaves earlier finds alone. The
 * small parsing helpers work by shortening a string_view from the front, so each step sees only
 * what is left.
 */
#include "platform/device/UserDirectories.h"

#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/HomeFolder.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace platform {

namespace {

namespace fs = std::filesystem;

// A user-dirs.dirs file is a few hundred bytes; anything far larger is not one.
constexpr std::size_t maximumDirsFileSize = 64 * 1024;

void skipBlanks(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
}

// Drops the prefix and reports true, or leaves the text untouched and reports false, so a caller
// can test for an optional part.
bool consume(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) {
        return false;
    }
    text.remove_prefix(prefix.size());
    return true;
}

// The folder one line gives `name`, if it is an entry for it of an accepted shape.
std::optional<fs::path> entryValue(std::string_view line, std::string_view name,
                                   const fs::path& home) {
    skipBlanks(line);
    if (!consume(line, name)) {
        return std::nullopt;
    }
    skipBlanks(line);
    // Requiring "=" here also turns away longer names: for XDG_PICTURES_DIR, the line
    // XDG_PICTURES_DIR2="/x" leaves "2=" and fails.
    if (!consume(line, "=")) {
        return std::nullopt;
    }
    skipBlanks(line);
    if (!consume(line, "\"")) {
        return std::nullopt;
    }
    const bool underHome = consume(line, "$HOME");
    // After $HOME only a slash or the closing quote may follow, so "$HOMEX/a" is not mistaken for
    // a folder under home.
    if (underHome ? !(line.starts_with('/') || line.starts_with('"')) : !line.starts_with('/')) {
        return std::nullopt;  // only absolute and $HOME-relative folders count
    }
    std::string value;
    bool closed = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A backslash adds the next character as it is, so an escaped quote joins the value
        // instead of ending it.
        if (line[i] == '\\' && i + 1 < line.size()) {
            value += line[++i];
        } else if (line[i] == '"') {
            closed = true;
            break;
        } else {
            value += line[i];
        }
    }
    if (!closed) {
        return std::nullopt;
    }
    // Stops at one character, so the root folder "/" survives.
    while (value.size() > 1 && value.back() == '/') {
        value.pop_back();
    }
    if (!underHome) {
        return fs::path(value);
    }
    // "$HOME" leaves an empty value and "$HOME/" leaves "/"; both mean home itself.
    if (value == "/" || value.empty()) {
        return home;
    }
    fs::path folder = home;
    // Appends as plain text: home /home/u and value "/Art" give /home/u/Art. The / operator would
    // drop home, because the value starts with a slash.
    folder += value;
    return folder;
}

fs::path configHome() {
    // The XDG rules ignore a relative XDG_CONFIG_HOME.
    if (const char* configured = std::getenv("XDG_CONFIG_HOME")) {
        if (fs::path path(configured); path.is_absolute()) {
            return path;
        }
    }
    return homeFolder() / ".config";
}

}  // namespace

std::optional<fs::path> UserDirectories::fromDirsFile(std::string_view text, std::string_view name,
                                                      const fs::path& home) {
    std::optional<fs::path> found;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const auto line = text.substr(0, end);
        // Moves past the newline; a last line without one takes all that is left, which ends the
        // loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (auto value = entryValue(line, name, home)) {
            found = std::move(value);  // the file is sourced by shells: the last entry wins
        }
    }
    return found;
}

fs::path UserDirectories::pictures() {
    static constexpr std::string_view name = "XDG_PICTURES_DIR";
    // data() can serve as a C string here because the view covers a whole string literal, which
    // ends in a null character.
    if (const char* configured = std::getenv(name.data())) {
        if (fs::path path(configured); path.is_absolute()) {
            return path;
        }
    }
    const fs::path home = homeFolder();
    const fs::path dirsFile = configHome() / "user-dirs.dirs";
    std::error_code error;
    // The size is checked before reading, so an oversized file is not loaded. If the size cannot
    // be had, the read is still tried, and without a usable entry the fallback below applies.
    if (const auto size = fs::file_size(dirsFile, error); !error && size > maximumDirsFileSize) {
        std::cerr << "UserDirectories: " << dirsFile.string() << " is " << size
                  << " bytes, too large to be a user-dirs file; ignoring it\n";
    } else if (const auto text = AtomicFile::read(dirsFile)) {
        if (auto folder = fromDirsFile(*text, name, home)) {
            return *folder;
        }
    }
    return home / "Pictures";
}

}  // namespace platform
