#include "engine/velmora/HostJSONCodec.h"

#include <cstdio>

#include "platform/runtime/BoundedJson.h"

namespace velmora {

std::optional<nlohmann::json> HostJSONCodec::dictionaryFromJSONString(const std::string& text) {
    std::string problem;
    std::optional<nlohmann::json> parsed = platform::BoundedJson::parseObject(text, problem);
    if (!parsed) {
        std::fprintf(stderr, "HostJSONCodec: the text (%zu bytes) %s\n", text.size(),
                     problem.c_str());
    }
    return parsed;
}

std::string HostJSONCodec::JSONStringFromDictionary(const nlohmann::json& dictionary) {
    return dictionary.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace velmora
