#pragma once

#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace sdk {

// The SDK's init state. Its number is what the configuration store keeps and what the init
// notification carries.
enum class InitState : unsigned {
    idle = 0,
    // The init request is running.
    running = 1,
    done = 2,
};

// The player's login state, numbered like the init state for the login notification.
enum class LoginState : unsigned {
    none = 0,
    // The game asked for a login before init ended.
    requested = 1,
    inProgress = 2,
    loggedIn = 3,
};

// The number a state notification carries.
constexpr unsigned stateNumber(InitState state) {
    return static_cast<unsigned>(state);
}
constexpr unsigned stateNumber(LoginState state) {
    return static_cast<unsigned>(state);
}

// The state a notification's object names; nothing for any other object.
std::optional<InitState> initStateOfObject(const nlohmann::json& object);
std::optional<LoginState> loginStateOfObject(const nlohmann::json& object);

}  // namespace sdk
