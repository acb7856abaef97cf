#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "foundation/config/ModelMapping.h"

namespace sdk {

// The fields most server calls start from. Its values are read afresh for each call
// (core/CommonParametersSource); this is their shape on the wire.
struct CommonParameters {
    // The SDK tag class's name.
    std::optional<std::string> sdkTag;
    std::optional<std::string> sdkVersion;
    // The two fixed values of the configuration.
    std::optional<std::string> platform;
    std::optional<std::string> channel;
    std::optional<std::string> scheme;
    // Its MD5 hex salts the request signature until the init answer gives a salt.
    std::optional<std::string> baseURL;
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> appVersion;
    std::optional<std::string> appName;
    std::optional<std::string> deviceIdentifier;

    static const FieldTable<CommonParameters>& fields();
    // The configured key map, CoreStringTable::commonParametersKeyMap.
    static const nlohmann::json& keyMapping();
};

}  // namespace sdk
