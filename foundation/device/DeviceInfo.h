#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "foundation/config/ModelMapping.h"

namespace sdk {

// The device description the init call sends. Its values are read afresh for each call
// (core/DeviceInfoSource); this is their shape on the wire.
struct DeviceInfo {
    std::optional<std::string> deviceName;
    std::optional<std::string> advertisingIdentifier;
    std::optional<std::string> vendorIdentifier;
    std::optional<std::string> deviceModel;
    std::optional<std::string> systemVersion;
    // The configured fixed value.
    std::optional<std::string> deviceKind;
    std::optional<std::string> deviceFlag;
    std::optional<std::string> homeDirectoryName;
    std::optional<std::string> networkType;
    std::optional<std::string> language;
    double screenScale = 0;
    // One of the two configured orientation values.
    std::optional<std::string> orientation;
    std::optional<std::string> launchURL;
    bool cellularService = false;
    // Empty while the partner adapter is missing.
    std::optional<std::string> appsFlyerId;
    std::optional<std::string> firebaseInstanceId;

    static const FieldTable<DeviceInfo>& fields();
    // The configured key map, CoreStringTable::deviceInfoKeyMap.
    static const nlohmann::json& keyMapping();
};

}  // namespace sdk
