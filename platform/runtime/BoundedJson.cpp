#include "platform/runtime/BoundedJson.h"

namespace platform {
namespace {

// Thrown from the parser callback to stop at once; a false answer would only skip the value
// while the parser still walked all of it.
struct NestedTooDeep {};

}  // namespace

std::variant<nlohmann::json, BoundedJson::Fault> BoundedJson::parse(std::string_view text,
                                                                    std::size_t depthLimit) {
    using Event = nlohmann::json::parse_event_t;
    // `depth` counts the containers around the event; a container starting at depthLimit
    // would be the one past the limit.
    auto bounded = [depthLimit](int depth, Event event, nlohmann::json&) {
        if ((event == Event::object_start || event == Event::array_start) &&
            static_cast<std::size_t>(depth) >= depthLimit) {
            throw NestedTooDeep{};
        }
        return true;
    };
    try {
        auto value = nlohmann::json::parse(text.begin(), text.end(), bounded, false);
        if (value.is_discarded()) {
            return Fault::malformed;
        }
        return value;
    } catch (const NestedTooDeep&) {
        return Fault::tooDeep;
    }
}

std::string BoundedJson::text(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace platform
