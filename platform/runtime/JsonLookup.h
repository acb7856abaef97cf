#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace platform {

// The value under the key of a JSON object, or null when the object is not one or
// has no such key; calls chain through missing levels without checks.
const nlohmann::json& valueAt(const nlohmann::json& object, const std::string& key);
// The text under the key; nothing when there is no text there.
std::optional<std::string> textAt(const nlohmann::json& object, const std::string& key);

}  // namespace platform
