#include "foundation/device/DeviceInfo.h"

#include "foundation/config/SDKConfig.h"

namespace sdk {

const FieldTable<DeviceInfo>& DeviceInfo::fields() {
    static const FieldTable<DeviceInfo> table{
        {"deviceName", &DeviceInfo::deviceName},
        {"advertisingIdentifier", &DeviceInfo::advertisingIdentifier},
        {"vendorIdentifier", &DeviceInfo::vendorIdentifier},
        {"deviceModel", &DeviceInfo::deviceModel},
        {"systemVersion", &DeviceInfo::systemVersion},
        {"deviceKind", &DeviceInfo::deviceKind},
        {"deviceFlag", &DeviceInfo::deviceFlag},
        {"homeDirectoryName", &DeviceInfo::homeDirectoryName},
        {"networkType", &DeviceInfo::networkType},
        {"language", &DeviceInfo::language},
        {"screenScale", &DeviceInfo::screenScale},
        {"orientation", &DeviceInfo::orientation},
        {"launchURL", &DeviceInfo::launchURL},
        {"cellularService", &DeviceInfo::cellularService},
        {"appsFlyerId", &DeviceInfo::appsFlyerId},
        {"firebaseInstanceId", &DeviceInfo::firebaseInstanceId},
    };
    return table;
}

const nlohmann::json& DeviceInfo::keyMapping() {
    return SDKConfig::shared().strings().deviceInfoKeyMap;
}

}  // namespace sdk
