#include "engine/velmora/HostJSONCodec.h"

#include <cstdio>

namespace velmora {

std::optional<nlohmann::json> HostJSONCodec::dictionaryFromJSONString(const std::string& text) {
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        std::fprintf(stderr, "HostJSONCodec: text is not valid JSON (%zu bytes)\n", text.size());
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        std::fprintf(stderr, "HostJSONCodec: JSON text is a %s, not an object\n",
                     parsed.type_name());
        return std::nullopt;
    }
    return parsed;
}

std::string HostJSONCodec::JSONStringFromDictionary(const nlohmann::json& dictionary) {
    return dictionary.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace velmora
