#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "foundation/config/ModelMapping.h"

namespace sdk {

// A link of the init response: the web portal's page.
struct LinkItem {
    bool enabled = false;
    // Title of the page.
    std::optional<std::string> title;
    // A size for the page; 0 means the style's default.
    double number = 0;
    std::optional<std::string> url;

    static const FieldTable<LinkItem>& fields();
    // The configured key map, CoreStringTable::linkItemKeyMap.
    static const nlohmann::json& keyMapping();
};

}  // namespace sdk
