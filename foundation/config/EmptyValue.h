#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace sdk {

// The one rule by which a configuration entry, a server value or an input counts as missing:
// a value is empty when it is absent, null, not a text, or a text with no visible character
// (only Unicode white space and line breaks). Text is read as UTF-8; a byte sequence that is
// not valid UTF-8 counts as visible.
bool isEmptyValue(const nlohmann::json& value);
bool isNotEmptyValue(const nlohmann::json& value);

bool isEmptyText(std::string_view text);
bool isEmptyText(const std::string& text);
bool isEmptyText(const char* text);
bool isEmptyText(const std::optional<std::string>& text);
bool isNotEmptyText(const std::optional<std::string>& text);

}  // namespace sdk
