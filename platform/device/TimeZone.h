#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The time zone's name ("Europe/Berlin"), read afresh at every call: TZ, else
// /etc/timezone, else the zone /etc/localtime links to, else "UTC".
class TimeZone {
  public:
    static std::string currentName();
    // The same, with the system configuration folder given (for tests).
    static std::string currentName(const std::filesystem::path& configurationFolder);
};

}  // namespace platform
