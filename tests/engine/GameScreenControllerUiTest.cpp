#include "engine/GameScreenController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/CallbackLog.h"
#include "engine/GameClient.h"
#include "engine/velmora/HostAppController.h"
#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/Window.h"

namespace {

class NotingController : public velmora::HostAppController {
  public:
    std::vector<std::string> calls;

    void gameLoginRequest(const std::string&) override { calls.push_back("login"); }
    void gameLogoutRequest(const std::string&) override { calls.push_back("logout"); }
    void gamePayRequest(const std::string& json, const std::string& orderNumber,
                        const std::string& productId, double amount) override {
        pay = nlohmann::json::parse(json);
        payOrderNumbers.push_back(orderNumber);
        calls.push_back("pay " + productId + " " + std::to_string(amount));
    }
    void gameSubmitRoleType1(const std::string& json) override { role("role1", json); }
    void gameSubmitRoleType2(const std::string& json) override { role("role2", json); }
    void gameSubmitRoleType3(const std::string& json) override { role("role3", json); }
    void gameReservedRequest(const std::string& json) override {
        calls.push_back("reserved " + nlohmann::json::parse(json).value("type", ""));
    }

    nlohmann::json pay;
    std::vector<std::string> payOrderNumbers;

  private:
    void role(const char* name, const std::string& json) {
        const auto role = nlohmann::json::parse(json);
        calls.push_back(std::string(name) + " " + role.value("RoleName", "") + " " +
                        std::to_string(role.value("ZoneID", 0)));
    }
};

class GameScreenControllerUiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window.setRootViewController(screen);
        window.makeKeyAndVisible();
        driver.runUntilIdle();
    }

    platform::ui::HeadlessDriver driver;
    NotingController controller;
    engine::CallbackLog callbacks;
    engine::GameClient game{controller, callbacks};
    std::shared_ptr<engine::GameScreenController> screen =
        std::make_shared<engine::GameScreenController>(game, callbacks);
    platform::ui::Window window;
};

TEST_F(GameScreenControllerUiTest, EachButtonMakesItsCall) {
    for (const char* id : {"game.login", "game.logout", "game.pay", "game.pay", "game.role1",
                           "game.role2", "game.role3", "game.event"}) {
        EXPECT_TRUE(driver.tapById(id)) << id;
    }
    EXPECT_EQ(controller.calls, (std::vector<std::string>{
                                    "login",
                                    "logout",
                                    "pay com.example.skyharbor.gems60 6.000000",
                                    "pay com.example.skyharbor.gems60 6.000000",
                                    "role1 Ann 1",
                                    "role2 Ann 1",
                                    "role3 Ann 1",
                                    "reserved eventReport",
                                }));
    // A pay carries everything a pay needs, under a new order number each time.
    for (const char* key : {"ZoneID", "RoleID", "RoleName", "RoleLevel", "ProductDesc"}) {
        EXPECT_TRUE(controller.pay.contains(key)) << key;
    }
    ASSERT_EQ(controller.payOrderNumbers.size(), 2u);
    EXPECT_NE(controller.payOrderNumbers[0], controller.payOrderNumbers[1]);
}

TEST_F(GameScreenControllerUiTest, ShowsTheLatestCallbacks) {
    EXPECT_EQ(screen->callbacksText(), "No callbacks yet.");
    callbacks.initResult(true);
    callbacks.loginResult(R"({"uid":"7"})");
    callbacks.logoutResult("");
    EXPECT_EQ(screen->callbacksText(),
              "initResult: true\nlogin: {\"uid\":\"7\"}\nlogoutResult: \"\"");
    // The token is shown masked.
    callbacks.loginResult(R"({"uid":"7","token":"s3cret"})");
    const std::string masked = screen->callbacksText();
    EXPECT_EQ(masked.find("s3cret"), std::string::npos) << masked;
    EXPECT_NE(masked.find("\"token\":\"***\""), std::string::npos) << masked;

    for (int i = 0; i < 10; ++i) {
        callbacks.loginResult("{\"uid\":\"" + std::to_string(i) + "\"}");
    }
    const std::string text = screen->callbacksText();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n') + 1,
              static_cast<long>(engine::GameScreenController::shownCallbacks));
    EXPECT_EQ(text.find("initResult"), std::string::npos);
    EXPECT_NE(text.find("{\"uid\":\"9\"}"), std::string::npos);
    EXPECT_NE(driver.find("game.callbacks"), nullptr);

    callbacks.loginResult(R"({"uid":"7","token":"tok-on-screen"})");
    EXPECT_EQ(screen->callbacksText().find("tok-on-screen"), std::string::npos);
    EXPECT_NE(screen->callbacksText().find(R"("token":"***")"), std::string::npos);
}

}  // namespace
