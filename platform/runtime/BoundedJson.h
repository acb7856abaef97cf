#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

namespace platform {

// JSON from outside the process: parsing refuses nesting past a fixed depth (deep documents
// overflow the stack of every recursive walk after them, serialising included), and writing
// replaces bytes that are not UTF-8 instead of throwing.
class BoundedJson {
  public:
    static constexpr std::size_t kDepthLimit = 256;

    enum class Fault { malformed, tooDeep };

    // The value, or why the text is not one: tooDeep when containers anywhere in it nest deeper
    // than `depthLimit`; malformed for anything but one JSON value, a NUL byte anywhere included.
    static std::variant<nlohmann::json, Fault> parse(std::string_view text,
                                                     std::size_t depthLimit = kDepthLimit);
    // The text's JSON object, or nothing with what is wrong in words ("is not JSON", "nests deeper
    // than 256 levels", "is not a JSON object") for a log line about a file or message.
    static std::optional<nlohmann::json> parseObject(std::string_view text, std::string& problem,
                                                     std::size_t depthLimit = kDepthLimit);
    // The fault in words for a log line about a file or message: "is not JSON", "nests deeper
    // than 256 levels".
    static std::string describe(Fault fault, std::size_t depthLimit = kDepthLimit);
    // The compact text of the value; invalid UTF-8 in its strings becomes U+FFFD.
    static std::string text(const nlohmann::json& value);
};

}  // namespace platform
