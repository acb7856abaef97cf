#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/config/AreaCode.h"

namespace sdk {

// The countries of the bundle's list file and what the phone screens make of them.
class AreaCodes {
  public:
    AreaCodes() = delete;

    // In file order.
    static std::vector<AreaCode> all();
    // The region of the current locale ("US" of "en-US"); nothing when the locale names none.
    static std::optional<std::string> localeRegion();
    // The first entry of the region, ignoring case.
    static std::optional<AreaCode> forRegion(const std::vector<AreaCode>& codes,
                                             const std::optional<std::string>& region);
    // Sorted by name ignoring case, the locale's country first.
    static std::vector<AreaCode> pickerOrder(std::vector<AreaCode> codes,
                                             const std::optional<std::string>& region);
    // The two regional indicator symbols of a two-letter region code; nothing for anything that
    // is not two letters A-Z (either case), and for "TW".
    static std::string flagEmojiForRegionCode(const std::optional<std::string>& regionCode);
    // Case-insensitive (ASCII) containment.
    static bool containsIgnoringCase(const std::string& text, const std::string& part);
};

}  // namespace sdk
