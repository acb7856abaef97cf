#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

// Standard alphabet (A-Z a-z 0-9 + /) with "=" padding, no line breaks.
class Base64 {
  public:
    static std::string encoded(std::span<const std::uint8_t> bytes);
    // The same, appended to `out`.
    static void appendEncoded(std::string& out, std::span<const std::uint8_t> bytes);
    // Nothing for a length that is not a multiple of 4, a character outside the alphabet,
    // misplaced padding or non-zero bits under the padding.
    static std::optional<std::vector<std::uint8_t>> decoded(std::string_view text);
};

}  // namespace sdk
