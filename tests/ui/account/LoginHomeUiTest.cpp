#include <gtest/gtest.h>

#include "foundation/config/FeatureSwitches.h"
#include "tests/ui/account/AccountScreenTestSupport.h"
#include "ui/account/AccountLoginViewController.h"
#include "ui/account/LoginHomeViewController.h"
#include "ui/account/PhoneLoginViewController.h"

namespace sdk::accounttest {
namespace {

class LoginHomeUiTest : public AccountScreenUiTest {
  protected:
    ~LoginHomeUiTest() override { SDKConfig::shared().setFeatureSwitches(FeatureSwitches{}); }

    void enableMethods(const std::vector<std::string>& names) {
        FeatureSwitches switches;
        const std::string enabled = SDKConfig::shared().strings().loginMethodKeyMap["enabled"];
        switches.loginMethodSettings = nlohmann::json::object();
        for (const std::string& name : names) {
            switches.loginMethodSettings[name] = {{enabled, 1}, {"title", name}};
        }
        SDKConfig::shared().setFeatureSwitches(switches);
    }
};

TEST_F(LoginHomeUiTest, AnUntickedAgreementAsksFirstAndOnlyTheSecondTapLogsIn) {
    enableMethods({"guest"});
    auto* home = open<LoginHomeViewController>(ScreenType::loginHome);
    ASSERT_NE(home, nullptr);
    ASSERT_FALSE(home->agreementLabel().ticked());
    ASSERT_TRUE(driver.tapById("guest"));
    EXPECT_TRUE(delegate->calls.empty());
    ASSERT_NE(topAlert(), nullptr);
    EXPECT_EQ(topAlertMessage(), entryText(texts().agreementAlertMessagePrefix) +
                                     entryText(texts().agreementLinkText));
    ASSERT_TRUE(tapAlertButton(1));  // disagree
    EXPECT_FALSE(home->agreementLabel().ticked());
    EXPECT_TRUE(delegate->calls.empty());

    ASSERT_TRUE(driver.tapById("guest"));
    ASSERT_TRUE(tapAlertButton(0));  // agree
    EXPECT_TRUE(home->agreementLabel().ticked());
    EXPECT_TRUE(delegate->calls.empty()) << "the tapped method does not run by itself";

    ASSERT_TRUE(driver.tapById("guest"));
    EXPECT_EQ(delegate->names(), std::vector<std::string>{"guestLogin"});
    EXPECT_EQ(topAlert(), nullptr);
}

TEST_F(LoginHomeUiTest, EachMethodRunsTheHandlerTheConfigurationNames) {
    enableMethods({"guest", "phone", "account", "vk", "facebook", "channel", "email"});
    auto* home = open<LoginHomeViewController>(ScreenType::loginHome);
    ASSERT_NE(home, nullptr);
    home->agreementLabel().setTicked(true);
    struct Case {
        std::string id;
        std::vector<std::string> calls;
        bool pushesPhone = false;
        bool pushesAccount = false;
    };
    const std::vector<Case> cases = {
        {"guest", {"guestLogin"}},
        {"vk", {"vkLogin"}},
        {"facebook", {"facebookLogin"}},
        {"channel", {"reservedLogin"}},
        {"email", {}},  // no handler for this id: nothing
        {"phone", {}, true},
        {"account", {}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        delegate->calls.clear();
        ASSERT_TRUE(driver.tapById(c.id));
        driver.runUntilIdle();
        EXPECT_EQ(delegate->names(), c.calls);
        EXPECT_EQ(top<PhoneLoginViewController>() != nullptr, c.pushesPhone);
        EXPECT_EQ(top<AccountLoginViewController>() != nullptr, c.pushesAccount);
        if (c.pushesPhone || c.pushesAccount) {
            EXPECT_EQ(top<BasePanelViewController>()->delegate().lock(), delegate);
            top<BasePanelViewController>()->backButtonTapped();
            driver.runUntilIdle();
        }
    }
}

TEST_F(LoginHomeUiTest, TheMethodRowKeepsItsSizeForFewMethodsAndShrinksForMany) {
    const double panelWidth = ThemeFactory::panelSize().width;
    const double available = panelWidth - style().panelSideMargin;
    const double side = style().loginMethodButtonSize;
    struct Case {
        int methods;
        double buttonSide;
        double gap;  // between neighbours
    };
    std::vector<Case> cases;
    for (int n : {1, 2, 4}) {
        const double share = available / n;
        const double gap = share > side && n > 1 ? (available - n * side) / (n - 1) * 0.5 : 0;
        cases.push_back({n, std::min(share, side), gap});
    }
    const int many = static_cast<int>(available / side) + 2;
    cases.push_back({many, available / many, 0});
    const std::vector<std::string> pool = {"guest", "phone", "account", "vk", "facebook", "channel",
                                           "m1",    "m2",    "m3",      "m4", "m5",       "m6"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.methods);
        ASSERT_LE(c.methods, static_cast<int>(pool.size()));
        enableMethods({pool.begin(), pool.begin() + c.methods});
        auto* home = open<LoginHomeViewController>(ScreenType::loginHome);
        ASSERT_NE(home, nullptr);
        driver.runUntilIdle();
        const auto& views = home->loginMethodViews();
        ASSERT_EQ(static_cast<int>(views.size()), c.methods);
        for (const auto& method : views) {
            EXPECT_NEAR(method->size().width, c.buttonSide, 0.01);
            EXPECT_NEAR(method->size().height, c.buttonSide, 0.01);
        }
        for (std::size_t i = 1; i < views.size(); ++i) {
            EXPECT_GE(views[i]->frame().x() - views[i - 1]->frame().maxX(), c.gap - 0.01);
        }
        const platform::ui::Rect row = uitest::screenRect(home->methodRow());
        const platform::ui::Rect panel = uitest::screenRect(*home->view());
        EXPECT_NEAR(row.midX(), panel.midX(), 0.5) << "centred";
        if (c.methods == many) {
            EXPECT_NEAR(row.width(), available, 0.01) << "the row fills the width";
        }
        UIManager::shared().closeAllWindows();
        driver.runUntilIdle();
    }
}

TEST_F(LoginHomeUiTest, WithoutMethodsTheServiceButtonAndAgreementStillShow) {
    enableMethods({});
    auto* home = open<LoginHomeViewController>(ScreenType::loginHome);
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->loginMethodViews().empty());
    EXPECT_FALSE(home->customerServiceButton().isHidden());
    EXPECT_GT(home->agreementLabel().size().height, 0);
    EXPECT_LT(home->agreementLabel().frame().maxY(), home->customerServiceButton().frame().y());
}

}  // namespace
}  // namespace sdk::accounttest
