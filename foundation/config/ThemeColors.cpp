/*
 * Ties the three theme colour names to their members and takes the key map from the shared string
 * table, so a new colour needs a row here.
 */
#include "foundation/config/ThemeColors.h"

#include "foundation/config/SDKConfig.h"

namespace sdk {

const FieldTable<ThemeColors>& ThemeColors::fields() {
    static const FieldTable<ThemeColors> table{
        {"panelBackgroundColorHex", &ThemeColors::panelBackgroundColorHex},
        {"mainColorHex", &ThemeColors::mainColorHex},
        {"navigationButtonColorHex", &ThemeColors::navigationButtonColorHex},
    };
    return table;
}

const nlohmann::json& ThemeColors::keyMapping() {
    return SDKConfig::shared().strings().themeColorsKeyMap;
}

}  // namespace sdk
