#include "platform/web/JavaScriptCall.h"

#include <regex>

namespace platform {

JavaScriptCall::JavaScriptCall(std::string functionName, nlohmann::json arguments)
    : functionName_(std::move(functionName)),
      arguments_(arguments.is_array() ? std::move(arguments)
                                      : nlohmann::json::array({std::move(arguments)})) {}

bool JavaScriptCall::hasValidName() const {
    static const std::regex path(R"([A-Za-z_$][A-Za-z0-9_$]*(\.[A-Za-z_$][A-Za-z0-9_$]*)*)");
    return std::regex_match(functionName_, path);
}

std::string JavaScriptCall::expression() const {
    // ASCII-only output: every non-ASCII character (U+2028 included) becomes a \u escape,
    // and invalid UTF-8 is replaced rather than thrown on.
    const std::string literal =
        arguments_.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    return functionName_ + "(..." + literal + ")";
}

}  // namespace platform
