/*
 * Tries the sources one after another and returns the first that yields a name, so a source that
 * is missing or blank just passes the question on. The name is returned as text, with no lookup in
 * a zone database. Nothing is cached between calls.
 */
#include "platform/device/TimeZone.h"

#include "platform/runtime/AtomicFile.h"

#include <cstdlib>

namespace platform {

namespace {

constexpr const char* fallbackZone = "UTC";

// "…/zoneinfo/Europe/Berlin" as "Europe/Berlin"; any other text as it is.
std::string zoneFromPath(const std::string& path) {
    const std::string marker = "zoneinfo/";
    const auto found = path.rfind(marker);
    return found == std::string::npos ? path : path.substr(found + marker.size());
}

std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    text.erase(0, first);
    text.erase(text.find_last_not_of(" \t\r\n") + 1);
    return text;
}

}  // namespace

std::string TimeZone::currentName() {
    return currentName("/etc");
}

std::string TimeZone::currentName(const std::filesystem::path& configurationFolder) {
    if (const char* tz = std::getenv("TZ"); tz != nullptr && *tz != '\0') {
        // POSIX lets the name start with a colon ("TZ=:Europe/Berlin").
        std::string name = tz[0] == ':' ? tz + 1 : tz;
        // A TZ of just ":" leaves no name, so the files are asked next.
        if (!name.empty()) {
            return zoneFromPath(name);
        }
    }
    if (const auto file = AtomicFile::read(configurationFolder / "timezone")) {
        // Only the first line counts: "Europe/Berlin \nmore" gives "Europe/Berlin". Without a
        // newline, find returns npos and substr takes the whole text.
        if (auto name = trimmed(file->substr(0, file->find('\n'))); !name.empty()) {
            return name;
        }
    }
    std::error_code error;
    const auto link = std::filesystem::read_symlink(configurationFolder / "localtime", error);
    if (!error) {
        const auto name = zoneFromPath(link.string());
        // Unchanged text means the link has no "zoneinfo/" part and so names no zone.
        if (name != link.string()) {
            return name;
        }
    }
    return fallbackZone;
}

}  // namespace platform
