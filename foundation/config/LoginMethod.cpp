#include "foundation/config/LoginMethod.h"

#include "foundation/config/SDKConfig.h"

namespace sdk {

const FieldTable<LoginMethod>& LoginMethod::fields() {
    static const FieldTable<LoginMethod> table{
        {"enabled", &LoginMethod::enabled},     {"name", &LoginMethod::name},
        {"icon", &LoginMethod::icon},           {"colorValue", &LoginMethod::colorValue},
        {"titleText", &LoginMethod::titleText},
    };
    return table;
}

const nlohmann::json& LoginMethod::keyMapping() {
    return SDKConfig::shared().strings().loginMethodKeyMap;
}

}  // namespace sdk
