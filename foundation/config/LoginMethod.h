#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "foundation/config/ModelMapping.h"

namespace sdk {

// One enabled login method of the feature switches.
struct LoginMethod {
    bool enabled = false;
    // One of the login-method ids of StringModel.
    std::optional<std::string> name;
    // Icon of the method's button; when empty the id's icon applies.
    std::optional<std::string> icon;
    std::optional<std::string> colorValue;
    std::optional<std::string> titleText;

    static const FieldTable<LoginMethod>& fields();
    // The configured key map, CoreStringTable::loginMethodKeyMap.
    static const nlohmann::json& keyMapping();
};

}  // namespace sdk
