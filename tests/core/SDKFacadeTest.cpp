#include "core/SDKFacade.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Corvantis.h"
#include "core/SDKManager.h"
#include "foundation/config/SDKConfig.h"
#include "platform/runtime/MainLoop.h"
#include "tests/core/RecordingInterfaces.h"
#include "tests/support/ScopedContainer.h"
#include "tests/support/SharedBundle.h"

namespace sdk {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using platform::MainLoop;

// The facade drives the process's shared manager, whose stores live in this container.
class SDKFacadeTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { container = new testsupport::ScopedContainer; }
    static void TearDownTestSuite() { delete container; }
    void SetUp() override {
        loop.useTestClock();
        config.setInitState(InitState::idle);
        config.setLoginState(LoginState::none);
        config.setSdkDisabled(false);
        SDKFacade::setDelegate(ui.host);
        ui.recordStates();
    }
    void TearDown() override {
        config.setSdkDisabled(false);
        loop.advance(5s);
        loop.runUntilIdle();
        loop.useRealClock();
    }

    static inline testsupport::ScopedContainer* container = nullptr;
    SDKConfig& config = SDKConfig::shared();
    MainLoop& loop = MainLoop::shared();
    testing::RecordingUI ui;
};

TEST_F(SDKFacadeTest, WhileTheSDKIsDisabledLoginLogoutPayAndRoleReportGetOnlyTheirFailure) {
    struct Case {
        const char* name;
        std::function<void()> call;
        std::vector<std::string> whenEnabled;
        std::vector<std::string> whenDisabled;
    };
    const std::vector<Case> cases{
        {"login", [] { SDKFacade::login(); }, {"login state 1", "show HUD"}, {}},
        {"logout",
         [] { SDKFacade::logout(); },
         {"show HUD in app window", "login state 0", "close all windows", "host logout",
          "hide HUD in app window"},
         {"host logout"}},
        {"pay",
         [] {
             PayRequest request;
             request.gameOrderNumber = "order-1";
             request.productId = "gem.pack";
             request.price = "6.00";
             SDKFacade::payWithRequest(request);
         },
         {"host pay NO"},
         {"host pay NO"}},
        {"role report",
         [] { SDKFacade::submitRoleInfo("12", "North", "r-1", "Hero", "30", json::object()); },
         {"host role report NO"},
         {"host role report NO"}},
    };
    for (bool disabled : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (disabled ? " while disabled" : " while enabled"));
            config.setLoginState(LoginState::none);
            config.setSdkDisabled(disabled);
            ui.journal.clear();
            c.call();
            loop.advance(LoginFlow::kLogoutCallbackDelay);
            loop.runUntilIdle();
            EXPECT_EQ(ui.journal, disabled ? c.whenDisabled : c.whenEnabled);
        }
    }
}

TEST_F(SDKFacadeTest, EverythingElseStillWorksWhileTheSDKIsDisabled) {
    config.setSdkDisabled(true);
    const std::string scheme = config.strings().sdkSchemePrefix.value_or("");

    SDKFacade::didFinishLaunching({{"url", "game://start"}}, nullptr);
    EXPECT_EQ(config.launchURLString(), "game://start");
    EXPECT_TRUE(SDKFacade::handleOpenURL(scheme + "://close?all=1", json::object(), nullptr));
    EXPECT_FALSE(SDKFacade::handleOpenURL("https://elsewhere/page", json::object(), nullptr));
    SDKFacade::trackAppsFlyerEvent("level_up", nullptr);
    SDKFacade::trackFirebaseEvent("level_10", nullptr);
    bool adDone = false;
    SDKFacade::showRewardedAdWithCustomData("chest", [&](bool) { adDone = true; });
    EXPECT_TRUE(adDone);
    EXPECT_FALSE(SDKFacade::isFacebookBound());

    const auto& strings = config.strings();
    const json adData{{strings.rewardedAdUserIdKey.value_or(""), ""},
                      {strings.rewardedAdCustomDataKey.value_or(""), "chest"}};
    EXPECT_EQ(ui.journal,
              (std::vector<std::string>{
                  "partners launch {\"url\":\"game://start\"}",
                  "web bridge close \"" + scheme + "://close?all=1\" without web view from outside",
                  "partners open https://elsewhere/page", "track appsFlyer level_up",
                  "track firebase level_10", "rewarded ad " + adData.dump()}));
}

TEST(CorvantisTest, TheTagClassNamesTheResourceBundleTheBuildLaysOut) {
    EXPECT_EQ(Corvantis::kClassName, SDK_TAG);
    SDKConfig::shared().setSdkTag(std::nullopt);
    Corvantis::load();
    EXPECT_EQ(SDKConfig::shared().sdkTag(), SDK_TAG);
}

}  // namespace
}  // namespace sdk
