#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "server/UserStore.h"

namespace server {

// One verified API request as an endpoint sees it.
struct ApiCall {
    std::string path;
    nlohmann::json params;
    std::optional<UserRecord> user;  // the session user, when the request carries a live token
    std::string token;               // that session's token
    std::int64_t now = 0;

    // The text under the key; numbers are taken in their decimal form; anything else is empty.
    std::string text(const std::string& key) const { return textIn(params, key); }
    static std::string textIn(const nlohmann::json& object, const std::string& key) {
        if (!object.is_object()) {
            return {};
        }
        auto found = object.find(key);
        if (found == object.end()) {
            return {};
        }
        if (found->is_string()) {
            return found->get<std::string>();
        }
        if (found->is_number_integer()) {
            return std::to_string(found->get<std::int64_t>());
        }
        return {};
    }
};

}  // namespace server
