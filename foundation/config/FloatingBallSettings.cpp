#include "foundation/config/FloatingBallSettings.h"

#include "foundation/config/SDKConfig.h"

namespace sdk {

const FieldTable<FloatingBallSettings>& FloatingBallSettings::fields() {
    static const FieldTable<FloatingBallSettings> table{
        {"ballEnabled", &FloatingBallSettings::ballEnabled},
        {"icon", &FloatingBallSettings::icon},
    };
    return table;
}

const nlohmann::json& FloatingBallSettings::keyMapping() {
    return SDKConfig::shared().strings().floatingBallKeyMap;
}

}  // namespace sdk
