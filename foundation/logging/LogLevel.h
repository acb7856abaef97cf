#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace sdk {

// Levels are bit masks; a destination takes a message whose level is at least its minimum.
using LogLevel = std::uint64_t;

// The levels by the names the configuration's level texts give them.
namespace LogLevels {
inline constexpr LogLevel kError = 1;
inline constexpr LogLevel kWarning = 3;
// SDK code logs the details of its steps here.
inline constexpr LogLevel kDebug = 7;
inline constexpr LogLevel kVerbose = 15;
// SDK code logs its steps here; the console's minimum.
inline constexpr LogLevel kInfo = 31;
inline constexpr LogLevel kAll = std::numeric_limits<LogLevel>::max();

inline constexpr int kCount = 6;

// The position of a level among the six, in the order info, verbose, debug, warning, error,
// all bits; nothing for any other number.
inline std::optional<int> indexOf(LogLevel level) {
    switch (level) {
        case kInfo:
            return 0;
        case kVerbose:
            return 1;
        case kDebug:
            return 2;
        case kWarning:
            return 3;
        case kError:
            return 4;
        case kAll:
            return 5;
        default:
            return std::nullopt;
    }
}
}  // namespace LogLevels

}  // namespace sdk
