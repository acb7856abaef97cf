#include "platform/runtime/BoundedJson.h"

#include <cstring>
#include <optional>

namespace platform {
namespace {

// Where the string whose opening quote lies just before `at` ends: after its closing quote, the
// first quote not escaped by an odd run of backslashes. memchr finds the quotes, so the long
// texts of a file cost little.
const char* afterString(const char* at, const char* end) {
    const char* const start = at;
    for (;;) {
        const auto* quote =
            static_cast<const char*>(std::memchr(at, '"', static_cast<std::size_t>(end - at)));
        if (quote == nullptr) {
            return end;
        }
        std::size_t backslashes = 0;
        for (const char* before = quote; before > start && before[-1] == '\\'; --before) {
            ++backslashes;
        }
        at = quote + 1;
        if (backslashes % 2 == 0) {
            return at;
        }
    }
}

// What the text's structure alone refuses: containers nested deeper than `limit` anywhere in it,
// or a NUL byte outside its strings, where the parser would take the text to end and ignore what
// follows (JSON has no NUL byte outside a string, and none unescaped inside one). Strings are
// skipped as the parser reads them, so for every part of the text the parser would take in, the
// count is its own; a fault later in the text does not matter, the parser refuses it anyway. One
// pass over the bytes costs far less than having the parser report every value to a callback.
std::optional<BoundedJson::Fault> structuralFault(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        switch (*at++) {
            case '"':
                at = afterString(at, end);
                break;
            case '[':
            case '{':
                if (++depth > limit) {
                    return BoundedJson::Fault::tooDeep;
                }
                break;
            case ']':
            case '}':
                depth -= depth > 0 ? 1 : 0;
                break;
            case '\0':
                return BoundedJson::Fault::malformed;
            default:
                break;
        }
    }
    return std::nullopt;
}

}  // namespace

std::variant<nlohmann::json, BoundedJson::Fault> BoundedJson::parse(std::string_view text,
                                                                    std::size_t depthLimit) {
    if (const auto fault = structuralFault(text, depthLimit)) {
        return *fault;
    }
    // Parsed from a character range: the fastest input nlohmann-json has.
    auto value = nlohmann::json::parse(text.data(), text.data() + text.size(), nullptr, false);
    if (value.is_discarded()) {
        return Fault::malformed;
    }
    return value;
}

std::optional<nlohmann::json> BoundedJson::parseObject(std::string_view text, std::string& problem,
                                                       std::size_t depthLimit) {
    auto parsed = parse(text, depthLimit);
    if (auto* value = std::get_if<nlohmann::json>(&parsed)) {
        if (value->is_object()) {
            return std::move(*value);
        }
        problem = "is not a JSON object";
        return std::nullopt;
    }
    problem = describe(std::get<Fault>(parsed), depthLimit);
    return std::nullopt;
}

std::string BoundedJson::describe(Fault fault, std::size_t depthLimit) {
    return fault == Fault::tooDeep ? "nests deeper than " + std::to_string(depthLimit) + " levels"
                                   : std::string("is not JSON");
}

std::string BoundedJson::text(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
