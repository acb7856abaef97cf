#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

class Hex {
  public:
    // Upper-case, two digits a byte; empty input gives the empty text.
    static std::string encoded(std::span<const std::uint8_t> bytes);
    // Pairs of hex digits of either case; empty text gives an empty buffer. Odd length or any
    // character that is not a hex digit gives nothing.
    static std::optional<std::vector<std::uint8_t>> decoded(std::string_view text);
    // 0..15 for a hex digit of either case, -1 for anything else.
    static int digitValue(char c);
};

}  // namespace sdk
