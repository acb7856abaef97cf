#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/ModelMapping.h"

namespace sdk {

// The partner keys and event names from the init response. Only the entry the configuration
// store reads is declared here; the init-response handling adds the others.
struct ServerStrings {
    // Not empty: login, pay, role report and logout go through the channel platform.
    std::optional<std::string> channelPlatformCode;

    static const FieldTable<ServerStrings>& fields();
    // The configured key map, CoreStringTable::serverStringsKeyMap.
    static const nlohmann::json& keyMapping();
};

}  // namespace sdk
