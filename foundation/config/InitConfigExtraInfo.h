#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "foundation/config/ModelMapping.h"

namespace sdk {

// The extra section of the init response; kept in SDKConfig, read by nothing in the SDK.
struct InitConfigExtraInfo {
    std::optional<std::string> notice;
    std::optional<std::string> version;
    std::optional<std::string> region;
    std::optional<std::string> channel;

    static const FieldTable<InitConfigExtraInfo>& fields();
    // The configured key map, CoreStringTable::initConfigExtraInfoKeyMap.
    static const nlohmann::json& keyMapping();
};

}  // namespace sdk
