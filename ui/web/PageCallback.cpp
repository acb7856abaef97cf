#include "ui/web/PageCallback.h"

#include <nlohmann/json.hpp>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/ConfigFormat.h"

namespace sdk {

std::string PageCallback::literal(const nlohmann::json& value) {
    const std::string json = value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    std::string safe;
    safe.reserve(json.size());
    for (const char c : json) {
        switch (c) {
            case '<':
                safe += "\\u003c";
                break;
            case '>':
                safe += "\\u003e";
                break;
            case '&':
                safe += "\\u0026";
                break;
            case '\'':
                safe += "\\u0027";
                break;
            default:
                safe += c;
        }
    }
    return safe;
}

std::string PageCallback::script(const std::optional<std::string>& format,
                                 const nlohmann::json& value) {
    return ConfigFormat::format(entryText(format), {literal(value)});
}

}  // namespace sdk
