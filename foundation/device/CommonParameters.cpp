#include "foundation/device/CommonParameters.h"

#include "foundation/config/SDKConfig.h"

namespace sdk {

const FieldTable<CommonParameters>& CommonParameters::fields() {
    static const FieldTable<CommonParameters> table{
        {"sdkTag", &CommonParameters::sdkTag},
        {"sdkVersion", &CommonParameters::sdkVersion},
        {"platform", &CommonParameters::platform},
        {"channel", &CommonParameters::channel},
        {"scheme", &CommonParameters::scheme},
        {"baseURL", &CommonParameters::baseURL},
        {"bundleIdentifier", &CommonParameters::bundleIdentifier},
        {"appVersion", &CommonParameters::appVersion},
        {"appName", &CommonParameters::appName},
        {"deviceIdentifier", &CommonParameters::deviceIdentifier},
    };
    return table;
}

const nlohmann::json& CommonParameters::keyMapping() {
    return SDKConfig::shared().strings().commonParametersKeyMap;
}

}  // namespace sdk
