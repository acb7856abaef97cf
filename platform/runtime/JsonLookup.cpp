/*
 * Reads JSON objects without throwing on a wrong type or missing key, as textAt() builds on the
 * null that valueAt() gives.
 */
#include "platform/runtime/JsonLookup.h"

#include <nlohmann/json.hpp>

namespace platform {

const nlohmann::json& valueAt(const nlohmann::json& object, const std::string& key) {
    // Static, so the returned reference stays valid after the call.
    static const nlohmann::json none;
    if (!object.is_object()) {
        return none;
    }
    const auto found = object.find(key);
    return found != object.end() ? *found : none;
}

std::optional<std::string> textAt(const nlohmann::json& object, const std::string& key) {
    const auto& value = valueAt(object, key);
    if (!value.is_string()) {
        return std::nullopt;
    }
    return value.get<std::string>();
}

}  // namespace platform
