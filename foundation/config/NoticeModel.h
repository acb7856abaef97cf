#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/config/ModelMapping.h"

namespace sdk {

// One server action or notice of the init or login response.
struct NoticeModel {
    // The code of a type that is none of the configured action types.
    static constexpr long kUnknownAction = 999;

    // Forced update (action 2); the bind-phone screen's flag (action 6).
    bool flag = false;
    // Page or store link.
    std::optional<std::string> targetURL;
    std::optional<std::string> text;
    std::optional<std::string> noticeTitle;
    std::optional<std::string> noticeExtra;
    nlohmann::json payload;
    // The action's type text.
    std::optional<std::string> type;

    // The position of the type among the nine configured action types (actionTypeNames), 0 to
    // 8; kUnknownAction for any other type.
    long action() const;

    static const FieldTable<NoticeModel>& fields();
    // The configured key map, CoreStringTable::noticeKeyMap.
    static const nlohmann::json& keyMapping();
};

}  // namespace sdk
