#include "foundation/config/SDKStates.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk {
namespace {

using nlohmann::json;

TEST(SDKStatesTest, EachStateKeepsItsNumberAndANotificationsNumberNamesItBack) {
    const std::vector<std::pair<InitState, unsigned>> initStates{
        {InitState::idle, 0}, {InitState::running, 1}, {InitState::done, 2}};
    for (const auto& [state, number] : initStates) {
        EXPECT_EQ(stateNumber(state), number);
        EXPECT_EQ(initStateOfObject(json(number)), state);
    }
    const std::vector<std::pair<LoginState, unsigned>> loginStates{{LoginState::none, 0},
                                                                   {LoginState::requested, 1},
                                                                   {LoginState::inProgress, 2},
                                                                   {LoginState::loggedIn, 3}};
    for (const auto& [state, number] : loginStates) {
        EXPECT_EQ(stateNumber(state), number);
        EXPECT_EQ(loginStateOfObject(json(number)), state);
    }
}

TEST(SDKStatesTest, AnObjectThatIsNoStatesNumberNamesNoState) {
    for (const json& object : {json(3), json(-1), json("2"), json(2.5), json(), json::array({2})}) {
        SCOPED_TRACE(object.dump());
        EXPECT_EQ(initStateOfObject(object), std::nullopt);
    }
    for (const json& object : {json(4), json(-1), json("3"), json(true)}) {
        SCOPED_TRACE(object.dump());
        EXPECT_EQ(loginStateOfObject(object), std::nullopt);
    }
}

}  // namespace
}  // namespace sdk
