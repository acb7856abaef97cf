/*
 * Binds the AreaCode members to their JSON key names in a table built once, and serves the
 * configured key map for them.
 */
#include "foundation/config/AreaCode.h"

#include "foundation/config/SDKConfig.h"

namespace sdk {

const FieldTable<AreaCode>& AreaCode::fields() {
    static const FieldTable<AreaCode> table{
        {"name", &AreaCode::name},
        {"regionCode", &AreaCode::regionCode},
        {"areaCode", &AreaCode::areaCode},
    };
    return table;
}

const nlohmann::json& AreaCode::keyMapping() {
    return SDKConfig::shared().strings().areaCodeKeyMap;
}

}  // namespace sdk
