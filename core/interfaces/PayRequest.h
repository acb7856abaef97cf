#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/config/ModelMapping.h"

namespace sdk {

// The game's pay request, as the purchase flow receives it.
struct PayRequest {
    // The game's own order number.
    std::optional<std::string> gameOrderNumber;
    // Store product identifier.
    std::optional<std::string> productId;
    // As the game gives it.
    std::optional<std::string> price;
    std::optional<std::string> productDescription;
    // Game server (zone) id.
    std::optional<std::string> serverId;
    std::optional<std::string> roleId;
    std::optional<std::string> roleName;
    std::optional<std::string> roleLevel;
    // Passed through for the game.
    std::optional<std::string> extraData;
    // Filled by the purchase flow from the created order.
    std::optional<std::string> serverOrderNumber;
    std::optional<std::string> currency;

    static const FieldTable<PayRequest>& fields();
    // The configured key map, CoreStringTable::payRequestKeyMap.
    static const nlohmann::json& keyMapping();
};

}  // namespace sdk
