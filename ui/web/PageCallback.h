#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace sdk {

// The script that hands a value to a page: a configured callback format whose one placeholder
// takes the value as a JSON literal. The literal is plain ASCII with "<", ">", "&" and "'"
// escaped too, so no value (a name, a token, a URL) can end its literal, a string around it or
// a script element, and invalid UTF-8 is replaced instead of refused.
class PageCallback {
  public:
    PageCallback() = delete;

    static std::string literal(const nlohmann::json& value);
    static std::string script(const std::optional<std::string>& format,
                              const nlohmann::json& value);
};

}  // namespace sdk
