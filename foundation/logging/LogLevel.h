#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace sdk {

// Levels are bit masks; a destination takes a message whose level is at least its minimum.
using LogLevel = std::uint64_t;

namespace LogLevels {
inline constexpr LogLevel kLevel1 = 1;
inline constexpr LogLevel kLevel3 = 3;
inline constexpr LogLevel kLevel7 = 7;
inline constexpr LogLevel kLevel15 = 15;
inline constexpr LogLevel kLevel31 = 31;
inline constexpr LogLevel kAll = std::numeric_limits<LogLevel>::max();

// What SDK code logs at: its steps, and the details of them.
inline constexpr LogLevel kStep = kLevel31;
inline constexpr LogLevel kDetail = kLevel7;

inline constexpr int kCount = 6;

// The position of a level among the six, in the order 31, 15, 7, 3, 1, all bits; nothing for
// any other number.
inline std::optional<int> indexOf(LogLevel level) {
    switch (level) {
        case kLevel31:
            return 0;
        case kLevel15:
            return 1;
        case kLevel7:
            return 2;
        case kLevel3:
            return 3;
        case kLevel1:
            return 4;
        case kAll:
            return 5;
        default:
            return std::nullopt;
    }
}
}  // namespace LogLevels

}  // namespace sdk
