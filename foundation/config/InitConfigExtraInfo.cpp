#include "foundation/config/InitConfigExtraInfo.h"

#include "foundation/config/SDKConfig.h"

namespace sdk {

const FieldTable<InitConfigExtraInfo>& InitConfigExtraInfo::fields() {
    static const FieldTable<InitConfigExtraInfo> table{
        {"notice", &InitConfigExtraInfo::notice},
        {"version", &InitConfigExtraInfo::version},
        {"region", &InitConfigExtraInfo::region},
        {"channel", &InitConfigExtraInfo::channel},
    };
    return table;
}

const nlohmann::json& InitConfigExtraInfo::keyMapping() {
    return SDKConfig::shared().strings().initConfigExtraInfoKeyMap;
}

}  // namespace sdk
