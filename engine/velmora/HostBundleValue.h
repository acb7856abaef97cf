#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace velmora {

// The value under the key in the main bundle's information file; null when absent.
nlohmann::json hostValueForKey(const std::string& key);

}  // namespace velmora
