#include "platform/runtime/BoundedJson.h"

namespace platform {
namespace {

// Whether containers nest deeper than `limit` anywhere in the text. Strings are skipped as the
// parser reads them, so for every part of the text the parser would take in, the count is its
// own; a fault later in the text does not matter, the parser refuses it anyway. One pass over
// the bytes costs far less than having the parser report every value to a callback.
bool nestsDeeperThan(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        switch (*at++) {
            case '"':
                while (at < end) {
                    const char c = *at++;
                    if (c == '"') {
                        break;
                    }
                    if (c == '\\' && at < end) {
                        ++at;
                    }
                }
                break;
            case '[':
            case '{':
                if (++depth > limit) {
                    return true;
                }
                break;
            case ']':
            case '}':
                depth -= depth > 0 ? 1 : 0;
                break;
            default:
                break;
        }
    }
    return false;
}

}  // namespace

std::variant<nlohmann::json, BoundedJson::Fault> BoundedJson::parse(std::string_view text,
                                                                    std::size_t depthLimit) {
    if (nestsDeeperThan(text, depthLimit)) {
        return Fault::tooDeep;
    }
    // Parsed from a character range: the fastest input nlohmann-json has.
    auto value = nlohmann::json::parse(text.data(), text.data() + text.size(), nullptr, false);
    if (value.is_discarded()) {
        return Fault::malformed;
    }
    return value;
}

std::string BoundedJson::describe(Fault fault) {
    return fault == Fault::tooDeep ? "nests deeper than " + std::to_string(kDepthLimit) + " levels"
                                   : std::string("is not JSON");
}

std::string BoundedJson::text(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
