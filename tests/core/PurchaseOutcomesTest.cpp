// The game's pay entry and the outcomes the purchase flow reports, with the UI, purchase flow
// and game recorded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SDKManager.h"
#include "tests/core/ManagerHarness.h"
#include "tests/core/RecordingInterfaces.h"
#include "tests/support/SharedBundle.h"

namespace sdk {
namespace {

using nlohmann::json;

PayRequest request() {
    PayRequest pay;
    pay.gameOrderNumber = "g-1";
    pay.productId = "gem.pack";
    pay.price = "6.00";
    pay.productDescription = "Gems";
    pay.serverId = "12";
    pay.serverOrderNumber = "s-9";
    pay.currency = "USD";
    return pay;
}

class PurchaseOutcomesTest : public ::testing::Test {
  protected:
    void SetUp() override { harness.manager().setHostDelegate(ui.host); }
    void TearDown() override { platform::MainLoop::shared().runUntilIdle(); }

    PurchaseOutcomes& outcomes() { return harness.manager().purchaseOutcomes(); }
    const DialogTexts& dialogs = SDKConfig::shared().dialogTexts();
    testing::RecordingUI ui;
    testing::ManagerHarness harness{{"http://127.0.0.1:9"}};
};

TEST_F(PurchaseOutcomesTest, APayStartsOnlyWhenLoggedInOrFromAWebPage) {
    outcomes().pay(request(), false);
    EXPECT_EQ(ui.journal, (std::vector<std::string>{"host pay NO"}));

    const std::string handed = "pay " + toJson(request()).dump();
    for (bool fromWebPage : {true, false}) {
        SDKConfig::shared().setLoginState(fromWebPage ? LoginState::none : LoginState::loggedIn);
        ui.journal.clear();
        outcomes().pay(request(), fromWebPage);
        EXPECT_EQ(ui.journal,
                  (std::vector<std::string>{"partners pay start", "show HUD",
                                            handed + (fromWebPage ? " from web page" : "")}));
    }
}

TEST_F(PurchaseOutcomesTest, TheGameHearsTheOutcomeOfItsOwnPaysOnly) {
    const std::string done = "toast bottom " + dialogs.webPayDoneButton.value_or("");
    const std::string cancelled = "toast center " + dialogs.webPayCancelButton.value_or("");
    const std::string alert = "alert " + dialogs.alertTitle.value_or("") + ": declined";
    struct Case {
        const char* name;
        std::function<void(PurchaseOutcomes&)> outcome;
        std::vector<std::string> journal;
        const char* answer;
    };
    const std::vector<Case> cases{
        {"success",
         [](PurchaseOutcomes& m) { m.purchaseDidSucceed(request()); },
         {"hide HUD", done, "partners purchase s-9 USD 6.000000"},
         "host pay YES"},
        {"failure with a message",
         [](PurchaseOutcomes& m) { m.purchaseDidFail("declined"); },
         {"hide HUD", alert},
         "host pay NO"},
        {"failure without a message",
         [](PurchaseOutcomes& m) { m.purchaseDidFail(""); },
         {"hide HUD"},
         "host pay NO"},
        {"cancel",
         [](PurchaseOutcomes& m) { m.purchaseDidCancel(); },
         {"hide HUD", cancelled},
         "host pay NO"},
    };
    for (bool webInitiated : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (webInitiated ? " of a web pay" : ""));
            ui.purchases->webInitiated = webInitiated;
            ui.journal.clear();
            c.outcome(outcomes());
            std::vector<std::string> expected = c.journal;
            if (!webInitiated) {
                expected.push_back(c.answer);
            }
            EXPECT_EQ(ui.journal, expected);
        }
    }
}

}  // namespace
}  // namespace sdk
