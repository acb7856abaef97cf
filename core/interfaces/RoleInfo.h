#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/config/ModelMapping.h"

namespace sdk {

// The game's role (character) report.
struct RoleInfo {
    // The game server (zone).
    std::optional<std::string> serverName;
    std::optional<std::string> serverId;
    std::optional<std::string> roleId;
    std::optional<std::string> roleName;
    std::optional<std::string> roleLevel;
    // Further values; the game bridge passes an empty object.
    nlohmann::json extra = nlohmann::json::object();

    // Any of the five texts is empty (absent or only white space).
    bool isIncomplete() const;

    static const FieldTable<RoleInfo>& fields();
    // The configured key map, CoreStringTable::roleInfoKeyMap.
    static const nlohmann::json& keyMapping();
};

}  // namespace sdk
