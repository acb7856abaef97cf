#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "foundation/config/ModelMapping.h"

namespace sdk {

// One country of the area-code list file.
struct AreaCode {
    // Country name.
    std::optional<std::string> name;
    // Two-letter region code.
    std::optional<std::string> regionCode;
    // Dial code, without the dial-code prefix.
    std::optional<std::string> areaCode;

    static const FieldTable<AreaCode>& fields();
    // The configured key map, CoreStringTable::areaCodeKeyMap.
    static const nlohmann::json& keyMapping();
};

}  // namespace sdk
