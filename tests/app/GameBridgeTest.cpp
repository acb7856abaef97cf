// The game's requests through the application delegate into the SDK, and the SDK's results
// back to the game, with the SDK's collaborators recorded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameAppDelegate.h"
#include "core/SDKManager.h"
#include "engine/velmora/HostResultBridge.h"
#include "engine/velmora/HostResultReceiver.h"
#include "foundation/config/SDKConfig.h"
#include "platform/runtime/MainLoop.h"
#include "tests/core/RecordingInterfaces.h"
#include "tests/support/ScopedContainer.h"
#include "tests/support/SharedBundle.h"

namespace sdk {
namespace {

using nlohmann::json;

// Only logins are kept, because no test here looks at the other three results.
struct GameReceiver : velmora::HostResultReceiver {
    std::vector<std::string> logins;
    void loginResult(const std::string& json) override { logins.push_back(json); }
    void logoutResult(const std::string&) override {}
    void initResult(bool) override {}
    void payResult(bool) override {}
};

class GameBridgeTest : public ::testing::Test {
  protected:
    // One container serves the whole suite, so what a test stores there is still present for the
    // next one.
    static void SetUpTestSuite() { container = new testsupport::ScopedContainer; }
    static void TearDownTestSuite() { delete container; }
    void SetUp() override {
        velmora::HostResultBridge::setReceiver(&receiver);
        // Every test starts with the SDK enabled and a user logged in, whatever the test before it
        // left in the shared configuration.
        SDKConfig::shared().setSdkDisabled(false);
        SDKConfig::shared().setLoginState(LoginState::loggedIn);
    }
    void TearDown() override {
        // The receiver is cleared before the loop is drained, so leftover work cannot reach a
        // fixture member that is about to be destroyed.
        velmora::HostResultBridge::setReceiver(nullptr);
        SDKConfig::shared().setLoginState(LoginState::none);
        platform::MainLoop::shared().runUntilIdle();
    }

    static inline testsupport::ScopedContainer* container = nullptr;
    GameReceiver receiver;
    testing::RecordingUI ui;
    std::shared_ptr<GameAppDelegate> delegate = std::make_shared<GameAppDelegate>();
};

TEST_F(GameBridgeTest, PayValuesReachTheSDKAsText) {
    struct Case {
        const char* name;
        std::string json;
        double amount;
        std::string price, serverId, roleId, roleName, roleLevel, description;
    };
    // The price is the amount with two decimals. 1.005 has no exact double and is stored slightly
    // below that value, so it becomes "1.00" and not "1.01". Numbers in the JSON turn into plain
    // text: 30.0 gives "30" and 1e16 is written out with all its digits instead of an exponent.
    const std::vector<Case> cases{
        {"whole amount, number zone",
         R"({"ZoneID": 12, "RoleID": "r-1", "RoleName": "Hero", "RoleLevel": 30,
             "ProductDesc": "Gems"})",
         6, "6.00", "12", "r-1", "Hero", "30", "Gems"},
        {"half amount", R"({"ZoneID": "7", "RoleID": 5, "RoleName": "Ann", "RoleLevel": "2"})", 0.5,
         "0.50", "7", "5", "Ann", "2", ""},
        {"absent values are empty, not (null)", R"({"RoleName": "Hero"})", 1.005, "1.00", "", "",
         "Hero", "", ""},
        {"broken JSON", "{not json", 3, "3.00", "", "", "", "", ""},
        {"booleans read 1 and 0, whole numbers have no fraction",
         R"({"ZoneID": 30.0, "RoleID": true, "RoleName": "Hero", "RoleLevel": false,
             "ProductDesc": 2.5})",
         1, "1.00", "30", "1", "Hero", "0", "2.5"},
        {"large and negative numbers in full",
         R"({"ZoneID": -3, "RoleID": 12345678901234, "RoleName": "Ann", "RoleLevel": 1e16,
             "ProductDesc": 0.1})",
         1, "1.00", "-3", "12345678901234", "Ann", "10000000000000000", "0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset, a case whose request never arrived could pass on the values of the
        // case before it.
        ui.purchases->last = {};
        delegate->gamePayRequest(c.json, "order-7", "gem.pack", c.amount);
        const PayRequest& pay = ui.purchases->last;
        EXPECT_EQ(pay.price, c.price);
        EXPECT_EQ(pay.serverId, c.serverId);
        EXPECT_EQ(pay.roleId, c.roleId);
        EXPECT_EQ(pay.roleName, c.roleName);
        EXPECT_EQ(pay.roleLevel, c.roleLevel);
        EXPECT_EQ(pay.productDescription, c.description);
        EXPECT_EQ(pay.gameOrderNumber, "order-7");
        // The game's order number arrives twice, once as the order number and once as the extra
        // data.
        EXPECT_EQ(pay.extraData, "order-7");
        EXPECT_EQ(pay.productId, "gem.pack");
    }
}

TEST_F(GameBridgeTest, ARoleReportWithAnAbsentValueIsRefused) {
    const auto& dialogs = SDKConfig::shared().dialogTexts();
    // The expected alert is built from the configured texts, so the test follows a change of
    // wording. A text that is not configured counts as empty.
    const std::string refused = "alert " + dialogs.alertTitle.value_or("") + ": " +
                                dialogs.roleInfoIncompleteMessage.value_or("");
    // The first report lacks RoleName, the second lacks ZoneID, and the third cannot be parsed at
    // all.
    for (const char* json :
         {R"({"ZoneID": 12, "ZoneName": "North", "RoleID": "r-1", "RoleLevel": 30})",
          R"({"ZoneName": "North", "RoleID": "r-1", "RoleName": "Hero", "RoleLevel": 30})",
          "not json"}) {
        SCOPED_TRACE(json);
        // Each report must leave exactly one entry, so the entries of the previous one are removed
        // first.
        ui.journal.clear();
        delegate->gameSubmitRoleType2(json);
        EXPECT_EQ(ui.journal, (std::vector<std::string>{refused}));
    }
}

TEST_F(GameBridgeTest, ReservedRequestsReachThePartners) {
    delegate->gameReservedRequest(
        R"({"type": "eventReport", "eventName": "level_up", "eventValue": "level_10"})");
    delegate->gameReservedRequest(R"({"type": "app_reviews"})");
    delegate->gameReservedRequest(R"({"type": "open_advertisement", "customData": "chest"})");
    delegate->gameReservedRequest(R"({"type": "something_else"})");
    // Four requests leave three entries: the event report makes two, one per tracking partner, and
    // the advertisement makes one. The review request and the unknown type add nothing to this
    // journal. Stopping here on a wrong count protects the indexing below.
    ASSERT_EQ(ui.journal.size(), 3u);
    EXPECT_EQ(ui.journal[0], "track appsFlyer level_up");
    EXPECT_EQ(ui.journal[1], "track firebase level_10");
    EXPECT_NE(ui.journal[2].find("\"chest\""), std::string::npos) << ui.journal[2];
}

TEST_F(GameBridgeTest, TheGameGetsUidNameAndTokenAndTheConsoleNeverTheToken) {
    struct Case {
        json payload;
        json result;
    };
    // A braced list of pairs that start with a string becomes a JSON object. The second user has
    // no token, and the result must then lack the key rather than carry an empty one.
    const std::vector<Case> cases{
        {{{"id", "100001"}, {"name", "guest1"}, {"token", "tok-secret-1"}},
         {{"uid", "100001"}, {"name", "guest1"}, {"token", "tok-secret-1"}}},
        {{{"id", "100002"}, {"name", "guest2"}}, {{"uid", "100002"}, {"name", "guest2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload.dump());
        receiver.logins.clear();
        ::testing::internal::CaptureStderr();
        delegate->loginDidSucceed(c.payload);
        const std::string console = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(receiver.logins.size(), 1u);
        // Comparing parsed values ignores the order of the keys but still fails on an extra or
        // missing one.
        EXPECT_EQ(json::parse(receiver.logins[0]), c.result);
        // The search is for the start of the token, so a shortened token in the log would be found
        // too.
        EXPECT_EQ(console.find("tok-secret"), std::string::npos) << console;
        // The id has to be in the captured text, which shows that the login was logged and that
        // the token is not absent merely because nothing was written.
        EXPECT_NE(console.find(c.payload["id"].get<std::string>()), std::string::npos) << console;
    }
}

TEST_F(GameBridgeTest, TheLaunchHandsTheDelegateToTheSDKAndEveryURLIsAnsweredYes) {
    EXPECT_TRUE(delegate->didFinishLaunchingWithOptions({{"url", "game://start"}}));
    // The cast gives the address of the base part, which can differ from the address of the whole
    // delegate.
    EXPECT_EQ(SDKManager::shared().hostDelegate().get(),
              static_cast<HostBridgeDelegate*>(delegate.get()));
    EXPECT_EQ(SDKConfig::shared().launchURLString(), "game://start");
    EXPECT_TRUE(delegate->openURL("https://elsewhere/page", json::object()));
    // A URL the SDK did not expect is still offered to the partners.
    EXPECT_EQ(ui.journal.back(), "partners open https://elsewhere/page");
}

}  // namespace
}  // namespace sdk
