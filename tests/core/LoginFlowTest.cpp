// The login flow's own state changes, without a server.

#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "core/SDKManager.h"
#include "foundation/config/SDKContext.h"
#include "platform/runtime/NotificationCenter.h"
#include "tests/core/ManagerHarness.h"
#include "tests/support/SharedBundle.h"

namespace sdk {
namespace {

TEST(LoginFlowTest, ForgettingAnUnfinishedLoginReturnsToNoneAndKeepsAFinishedOne) {
    testing::ManagerHarness harness{{"http://127.0.0.1:9"}};
    struct Case {
        LoginState before;
        LoginState after;
        bool posted;
    };
    const std::vector<Case> cases = {{LoginState::inProgress, LoginState::none, true},
                                     {LoginState::requested, LoginState::none, true},
                                     {LoginState::loggedIn, LoginState::loggedIn, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(stateNumber(c.before));
        SDKConfig::shared().setLoginState(c.before);
        std::vector<std::optional<LoginState>> posted;
        auto token = platform::NotificationCenter::shared().addObserver(
            SDKContext::loginFinishedNotification(),
            [&](const nlohmann::json& state) { posted.push_back(loginStateOfObject(state)); });
        harness.manager().loginFlow().resetLoginStateIfNotLoggedIn();
        EXPECT_EQ(SDKConfig::shared().loginState(), c.after);
        EXPECT_EQ(posted, c.posted ? std::vector<std::optional<LoginState>>{LoginState::none}
                                   : std::vector<std::optional<LoginState>>{});
    }
}

TEST(LoginFlowTest, TheManagerOffersThePanelsTheResetOfTheLoginState) {
    testing::ManagerHarness harness{{"http://127.0.0.1:9"}};
    SDKManager& manager = harness.manager();
    EXPECT_TRUE(manager.supports(PanelScreenDelegate::Operation::resetLoginStateIfNotLoggedIn));
    SDKConfig::shared().setLoginState(LoginState::inProgress);
    manager.resetLoginStateIfNotLoggedIn();
    EXPECT_EQ(SDKConfig::shared().loginState(), LoginState::none);
}

}  // namespace
}  // namespace sdk
