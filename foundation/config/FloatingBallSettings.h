#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "foundation/config/ModelMapping.h"

namespace sdk {

// The floating-ball settings of the feature switches.
struct FloatingBallSettings {
    // Shown after login and after full-screen web pages, hidden at logout.
    bool ballEnabled = false;
    // URL of the ball's icon image.
    std::optional<std::string> icon;

    static const FieldTable<FloatingBallSettings>& fields();
    // The configured key map, CoreStringTable::floatingBallKeyMap.
    static const nlohmann::json& keyMapping();
};

}  // namespace sdk
