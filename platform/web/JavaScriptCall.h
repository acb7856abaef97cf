#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// A call of a page function by name. The name must be a dotted path of identifiers
// (`bridge.receive`); the arguments travel as JSON literals, so no value can break out
// of its argument and run as code.
class JavaScriptCall {
  public:
    // arguments: a JSON array, one element per argument; any other value is one argument.
    JavaScriptCall(std::string functionName, nlohmann::json arguments);

    bool hasValidName() const;
    const std::string& functionName() const { return functionName_; }
    const nlohmann::json& arguments() const { return arguments_; }

    // `name(...[args])`, an expression whose value is the call's result.
    std::string expression() const;

  private:
    std::string functionName_;
    nlohmann::json arguments_;
};

}  // namespace platform
