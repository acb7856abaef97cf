#include "foundation/FeatureSwitches.h"

#include "foundation/SDKConfig.h"

namespace sdk {

const FieldTable<FeatureSwitches>& FeatureSwitches::fields() {
    static const FieldTable<FeatureSwitches> table{
        {"loggingEnabled", &FeatureSwitches::loggingEnabled},
    };
    return table;
}

const nlohmann::json& FeatureSwitches::keyMapping() {
    return SDKConfig::shared().strings().featureSwitchesKeyMap;
}

}  // namespace sdk
