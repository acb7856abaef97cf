// The account screens compared with reference images after their animations have ended
// (UPDATE_SNAPSHOTS=1 rewrites them).

#include <gtest/gtest.h>

#include <ctime>

#include "foundation/config/FeatureSwitches.h"
#include "platform/ui/testing/ImageComparison.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"
#include "tests/ui/account/AccountScreenTestSupport.h"
#include "ui/account/AccountChooserViewController.h"
#include "ui/account/AccountLoginViewController.h"
#include "ui/account/LoginHomeViewController.h"
#include "ui/account/PhoneLoginViewController.h"
#include "ui/account/SavedAccountsViewController.h"

namespace sdk::accounttest {
namespace {

class TwoAccounts : public ThemeDataSource {
  public:
    std::vector<SavedAccountSummary> savedAccounts() const override {
        const double now = static_cast<double>(std::time(nullptr));
        // Seconds old, so that both read "just now" whenever the test runs.
        return {{"harbor-guest", 0, now - 5}, {"skyharbor7", 2, now - 2}};
    }
};

class AccountSnapshotsUiTest : public AccountScreenUiTest {
  protected:
    AccountSnapshotsUiTest() {
        FeatureSwitches switches;
        const std::string enabled = SDKConfig::shared().strings().loginMethodKeyMap["enabled"];
        switches.loginMethodSettings = {{"guest", {{enabled, true}, {"title", "Guest"}}},
                                        {"phone", {{enabled, true}, {"title", "Phone"}}},
                                        {"account", {{enabled, true}, {"title", "Account"}}}};
        SDKConfig::shared().setFeatureSwitches(switches);
        SDKConfig::shared().setHidesCloseButton(false);
        ThemeFactory::setDataSource(std::make_shared<TwoAccounts>());
    }
    ~AccountSnapshotsUiTest() override {
        SDKConfig::shared().setFeatureSwitches(FeatureSwitches{});
        SDKConfig::shared().setHidesCloseButton(true);
        ThemeFactory::setDataSource(nullptr);
    }

    void expectMatches(const std::string& name) {
        settle();
        const std::string reference =
            std::string(SDK_SOURCE_DIR) + "/tests/fixtures/ui/account-" + name + ".png";
        const auto result = platform::ui::compareWithReference(
            driver.render(1), reference, (out.path() / "snapshots").string(), 8, 60);
        EXPECT_TRUE(result.matches) << name << ": " << result.message;
    }

    LoginHomeViewController* home() { return open<LoginHomeViewController>(ScreenType::loginHome); }

    testsupport::ScopedEnvironment locale{"LC_ALL", "en_US.UTF-8"};
    testsupport::TempDir out;
};

TEST_F(AccountSnapshotsUiTest, LoginHome) {
    ASSERT_NE(home(), nullptr);
    expectMatches("login-home");
}

TEST_F(AccountSnapshotsUiTest, PhoneLogin) {
    auto* start = home();
    ASSERT_NE(start, nullptr);
    start->phoneLoginTapped();
    auto* screen = top<PhoneLoginViewController>();
    ASSERT_NE(screen, nullptr);
    driver.tap(screen->phoneField().textField());
    driver.type("5550142");
    screen->view()->endEditing();
    expectMatches("phone-login");
}

TEST_F(AccountSnapshotsUiTest, AccountLoginWithTheTypedPasswordHidden) {
    auto* start = home();
    ASSERT_NE(start, nullptr);
    start->accountLoginTapped();
    auto* screen = top<AccountLoginViewController>();
    ASSERT_NE(screen, nullptr);
    driver.tap(screen->accountField());
    driver.type("skyharbor7");
    driver.tap(screen->passwordField());
    driver.type("secret99");
    screen->view()->endEditing();
    expectMatches("account-login");
}

TEST_F(AccountSnapshotsUiTest, SavedAccountsOpen) {
    auto* screen = open<SavedAccountsViewController>(ScreenType::savedAccounts);
    ASSERT_NE(screen, nullptr);
    screen->setExpanded(true);
    expectMatches("saved-accounts");
}

TEST_F(AccountSnapshotsUiTest, Chooser) {
    PhoneAccountModel model{nlohmann::json::array({"harborOne", "harborTwo"}), "+15550177",
                            "123456", "+1"};
    ASSERT_NE(open<AccountChooserViewController>(ScreenType::accountChooser, model), nullptr);
    expectMatches("chooser");
}

}  // namespace
}  // namespace sdk::accounttest
