#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace velmora {

// The JSON form of the game's requests and results. Text that is not a JSON object gives no
// dictionary (one line on stderr says why); nothing here throws.
class HostJSONCodec {
  public:
    static std::optional<nlohmann::json> dictionaryFromJSONString(const std::string& text);
    // Compact JSON text; bytes that are not UTF-8 become U+FFFD.
    static std::string JSONStringFromDictionary(const nlohmann::json& dictionary);
};

}  // namespace velmora
