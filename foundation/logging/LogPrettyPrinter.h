#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "foundation/logging/LogTexts.h"
#include "platform/runtime/Error.h"

namespace sdk {

// Turns logged values (request parameters, responses, errors) into indented text. The values of
// the configured secret-bearing keys (tokens, passwords, codes, receipts) are shown as the mask
// text at every depth, so they never reach a log line in clear.
class LogPrettyPrinter {
  public:
    static constexpr int kDictionaryDepth = 7;
    static constexpr int kArrayDepth = 5;
    static constexpr std::size_t kResponseLength = 500;  // code points
    static constexpr std::size_t kShortFormLength = 200;

    explicit LogPrettyPrinter(std::shared_ptr<const LogTexts> texts = LogTexts::shared());

    // An object or array in its nested form, a text as itself, null as the null text.
    std::string descriptionOfValue(const nlohmann::json& value) const;
    std::string descriptionOfDictionary(const nlohmann::json& dictionary) const;
    std::string descriptionOfArray(const nlohmann::json& array) const;
    // A non-empty object in its nested form, else the no-parameters text.
    std::string descriptionOfParameters(const nlohmann::json& parameters) const;
    // A response body: the JSON it holds, else its text (cut after kResponseLength code
    // points), else its byte count; no body gives the null text.
    std::string descriptionOfResponse(std::optional<std::string_view> body) const;
    std::string descriptionOfError(const std::optional<platform::Error>& error) const;

  private:
    std::string dictionary(const nlohmann::json& value, int level, int depth) const;
    std::string array(const nlohmann::json& value, int level, int depth) const;
    std::string nested(const nlohmann::json& value, int level, int depth) const;
    std::string shortForm(const nlohmann::json& value) const;
    bool isMasked(std::string_view key) const;

    std::shared_ptr<const LogTexts> texts_;
};

}  // namespace sdk
