#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "foundation/config/ModelMapping.h"

namespace sdk {

// The three theme colours the init response may send (hex text). A colour the server leaves
// out stays absent, and the style table's colour of the same name applies.
struct ThemeColors {
    // Background of every panel screen.
    std::optional<std::string> panelBackgroundColorHex;
    // Field borders, labels, text and primary buttons, icon tints, links.
    std::optional<std::string> mainColorHex;
    // Titles of the back and close buttons.
    std::optional<std::string> navigationButtonColorHex;

    static const FieldTable<ThemeColors>& fields();
    // The configured key map, CoreStringTable::themeColorsKeyMap.
    static const nlohmann::json& keyMapping();
};

}  // namespace sdk
