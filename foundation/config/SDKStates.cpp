#include "foundation/config/SDKStates.h"

#include <nlohmann/json.hpp>

namespace sdk {
namespace {

// The state whose number the object is, among the states up to the last.
template <class State>
std::optional<State> stateOfObject(const nlohmann::json& object, State last) {
    if (!object.is_number_unsigned() && !object.is_number_integer()) {
        return std::nullopt;
    }
    const auto number = object.get<long long>();
    if (number < 0 || number > static_cast<long long>(stateNumber(last))) {
        return std::nullopt;
    }
    return static_cast<State>(number);
}

}  // namespace

std::optional<InitState> initStateOfObject(const nlohmann::json& object) {
    return stateOfObject(object, InitState::done);
}

std::optional<LoginState> loginStateOfObject(const nlohmann::json& object) {
    return stateOfObject(object, LoginState::loggedIn);
}

}  // namespace sdk
