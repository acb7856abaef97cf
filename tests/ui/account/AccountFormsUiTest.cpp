#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/ScopedEnvironment.h"
#include "tests/ui/account/AccountScreenTestSupport.h"
#include "ui/account/AccountLoginViewController.h"
#include "ui/account/BindPhoneViewController.h"
#include "ui/account/LoginHomeViewController.h"
#include "ui/account/PasswordViewControllers.h"
#include "ui/account/PhoneLoginViewController.h"

namespace sdk::accounttest {
namespace {

using namespace std::chrono_literals;

class AccountFormsUiTest : public AccountScreenUiTest {
  protected:
    AccountFormsUiTest() : locale_("LC_ALL", "en_US.UTF-8") {}

    // The login home with its agreement ticked, and the screen its method pushes.
    template <class Screen>
    Screen* pushFromHome(void (LoginHomeViewController::*handler)()) {
        auto* home = open<LoginHomeViewController>(ScreenType::loginHome);
        if (!home) {
            return nullptr;
        }
        (home->*handler)();
        settle();
        return top<Screen>();
    }

    void typeInto(platform::ui::TextField& field, const std::string& text) {
        field.setText("");
        if (!text.empty()) {
            driver.tap(field);
            driver.type(text);
        }
    }

  private:
    testsupport::ScopedEnvironment locale_;
};

TEST_F(AccountFormsUiTest, ThePhoneLoginChecksThePhoneThenTheCodeThenLogsIn) {
    auto* screen =
        pushFromHome<PhoneLoginViewController>(&LoginHomeViewController::phoneLoginTapped);
    ASSERT_NE(screen, nullptr);
    struct Case {
        std::string phone;
        std::string code;
        std::optional<std::string> alert;  // nothing: the login is asked for
    };
    const std::vector<Case> cases = {
        {"", "", texts().phoneRequiredMessage},
        {"", "123456", texts().phoneRequiredMessage},
        {"5550100", "", texts().codeRequiredMessage},
        {"5550100", "123456", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phone + "/" + c.code);
        delegate->calls.clear();
        typeInto(screen->phoneField().textField(), c.phone);
        typeInto(screen->codeField(), c.code);
        driver.tap(screen->loginButton());
        settle();
        if (c.alert) {
            EXPECT_TRUE(delegate->calls.empty());
            EXPECT_TRUE(dismissAlert(c.alert));
        } else {
            EXPECT_EQ(topAlert(), nullptr);
            ASSERT_EQ(delegate->names(), std::vector<std::string>{"loginWithPhone"});
            EXPECT_EQ(delegate->calls[0].arguments,
                      (std::vector<std::string>{"+15550100", "123456", "+1"}));
        }
    }
}

TEST_F(AccountFormsUiTest, TheSendCodeButtonAlertsOnABlankPhoneAndComesBackAfterAFailure) {
    auto* screen =
        pushFromHome<PhoneLoginViewController>(&LoginHomeViewController::phoneLoginTapped);
    ASSERT_NE(screen, nullptr);
    CountdownButton& button = screen->countdownButton();

    driver.tap(button);
    EXPECT_TRUE(button.isEnabled()) << "no phone: the count stops at once";
    EXPECT_TRUE(dismissAlert(texts().phoneRequiredMessage));
    EXPECT_TRUE(delegate->calls.empty());

    typeInto(screen->phoneField().textField(), "5550100");
    delegate->answers["sendCode"] = false;
    driver.tap(button);
    settle();
    ASSERT_EQ(delegate->names(), std::vector<std::string>{"sendCode"});
    EXPECT_EQ(
        delegate->calls[0].arguments,
        (std::vector<std::string>{entryText(style().smsCodeTypePhoneLogin), "+15550100", "+1"}));
    EXPECT_TRUE(button.isEnabled()) << "a failed request re-enables at once";
    EXPECT_EQ(button.currentTitle(), button.normalTitle());

    delegate->answers["sendCode"] = true;
    driver.tap(button);
    EXPECT_FALSE(button.isEnabled());
    EXPECT_NE(uitest::shownLabel(entryText(texts().codeSentToast)), nullptr);
    driver.advance(10s);
    EXPECT_EQ(button.remainingSeconds(), 50);
}

TEST_F(AccountFormsUiTest, ClosingThePhoneScreenStopsItsCountdown) {
    auto* screen =
        pushFromHome<PhoneLoginViewController>(&LoginHomeViewController::phoneLoginTapped);
    ASSERT_NE(screen, nullptr);
    typeInto(screen->phoneField().textField(), "5550100");
    delegate->answers["sendCode"] = true;
    driver.tap(screen->countdownButton());
    ASSERT_TRUE(screen->countdownButton().isCounting());
    // Kept past the screen, to see that its count was stopped.
    auto button =
        std::static_pointer_cast<CountdownButton>(screen->countdownButton().shared_from_this());
    screen->closeButton().setHidden(false);
    driver.tap(screen->closeButton());
    settle();
    EXPECT_EQ(UIManager::shared().windowCount(), 0u);
    EXPECT_FALSE(button->isCounting());
    driver.advance(61s);
}

TEST_F(AccountFormsUiTest, AccountFormsCountLengthsInUtf16AndTestTheAccountFirst) {
    // minInputLength is 6 in the configuration we author.
    ASSERT_EQ(style().minInputLength, 6);
    struct Case {
        std::string account;
        std::string password;
        std::optional<std::string> alert;
    };
    const std::vector<Case> cases = {
        {"abcde", "abc", texts().accountTooShortMessage},
        {"abcde", "abcdef", texts().accountTooShortMessage},
        {"", "", texts().accountTooShortMessage},
        {"abcdef", "abcde", texts().inputTooShortMessage},
        {"abcdef", "      ", std::nullopt},          // blanks count
        {"ab\U0001F600cd", "abcdef", std::nullopt},  // an emoji counts two
        {"a\U0001F600cd", "abcdef", texts().accountTooShortMessage},
        {"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", "abcdef", std::nullopt},  // one unit each
    };
    for (bool registering : {false, true}) {
        UIManager::shared().closeAllWindows();
        settle();
        auto* login =
            pushFromHome<AccountLoginViewController>(&LoginHomeViewController::accountLoginTapped);
        ASSERT_NE(login, nullptr);
        AccountFormViewController* form = login;
        if (registering) {
            ASSERT_NE(login->registerButton(), nullptr);
            driver.tap(*login->registerButton());
            settle();
            form = top<AccountRegisterViewController>();
            ASSERT_NE(form, nullptr);
        }
        const std::string operation = registering ? "registerAccount" : "loginWithAccount";
        for (const Case& c : cases) {
            SCOPED_TRACE(operation + ": " + c.account + "/" + c.password);
            delegate->calls.clear();
            typeInto(form->accountField(), c.account);
            typeInto(form->passwordField(), c.password);
            driver.tap(form->submitButton());
            settle();
            if (c.alert) {
                EXPECT_TRUE(delegate->calls.empty());
                EXPECT_TRUE(dismissAlert(c.alert));
            } else {
                ASSERT_EQ(delegate->names(), std::vector<std::string>{operation});
                EXPECT_EQ(delegate->calls[0].arguments,
                          (std::vector<std::string>{c.account, c.password}));
            }
        }
    }
}

TEST_F(AccountFormsUiTest, AHiddenRegistrationLeavesOnlyTheForgotPasswordButton) {
    const FeatureSwitches before = SDKConfig::shared().featureSwitches();
    FeatureSwitches hiding = before;
    hiding.hidesRegistration = true;
    SDKConfig::shared().setFeatureSwitches(hiding);
    auto* login =
        pushFromHome<AccountLoginViewController>(&LoginHomeViewController::accountLoginTapped);
    SDKConfig::shared().setFeatureSwitches(before);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->registerButton(), nullptr);
    EXPECT_FALSE(login->forgotPasswordButton().isHidden());
}

TEST_F(AccountFormsUiTest, AResetChecksPhoneCodeAndLengthThenFillsTheLoginScreenInClear) {
    auto* login =
        pushFromHome<AccountLoginViewController>(&LoginHomeViewController::accountLoginTapped);
    ASSERT_NE(login, nullptr);
    driver.tap(login->forgotPasswordButton());
    settle();
    auto* reset = top<ResetPasswordViewController>();
    ASSERT_NE(reset, nullptr);
    struct Case {
        std::string phone, code, password;
        std::optional<std::string> alert;
    };
    const std::vector<Case> cases = {
        {"", "", "", texts().phoneRequiredMessage},
        {"5550100", "", "", texts().codeRequiredMessage},
        {"5550100", "1234", "short", texts().inputTooShortMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phone + "/" + c.code + "/" + c.password);
        typeInto(reset->phoneField().textField(), c.phone);
        typeInto(reset->codeField(), c.code);
        typeInto(reset->passwordField(), c.password);
        driver.tap(reset->submitButton());
        settle();
        EXPECT_TRUE(delegate->calls.empty());
        EXPECT_TRUE(dismissAlert(c.alert));
    }

    typeInto(reset->passwordField(), "newSecret");
    driver.tap(reset->submitButton());  // the reset fails: nothing else happens
    settle();
    EXPECT_EQ(delegate->names(), std::vector<std::string>{"resetPassword"});
    EXPECT_EQ(top<ResetPasswordViewController>(), reset);
    EXPECT_TRUE(login->accountField().text().empty());

    delegate->answers["resetPassword"] = "server-account";
    driver.tap(reset->submitButton());
    settle();
    ASSERT_EQ(top<AccountLoginViewController>(), login);
    EXPECT_EQ(login->accountField().text(), "server-account");
    EXPECT_EQ(login->passwordField().text(), "newSecret");
    EXPECT_FALSE(login->passwordField().isSecureTextEntry());
    ASSERT_NE(login->eyeButton(), nullptr);
    EXPECT_TRUE(login->eyeButton()->isSelected());
    driver.tap(*login->eyeButton());
    EXPECT_TRUE(login->passwordField().isSecureTextEntry());
}

TEST_F(AccountFormsUiTest, AChangeTestsBothLengthsAndClosesItsWindowAfterSuccess) {
    auto* screen = open<ChangePasswordViewController>(ScreenType::changePassword);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->closeButton().isHidden());
    EXPECT_FALSE(screen->accountField().isEnabled());
    for (const auto& [oldPassword, newPassword] : std::vector<std::pair<std::string, std::string>>{
             {"short", "longEnough"}, {"longEnough", "short"}}) {
        typeInto(screen->oldPasswordField(), oldPassword);
        typeInto(screen->newPasswordField(), newPassword);
        driver.tap(screen->changeButton());
        settle();
        EXPECT_TRUE(dismissAlert(texts().inputTooShortMessage));
    }
    typeInto(screen->oldPasswordField(), "oldSecret");
    typeInto(screen->newPasswordField(), "newSecret");
    delegate->answers["changePassword"] = false;
    driver.tap(screen->changeButton());
    settle();
    EXPECT_EQ(UIManager::shared().windowCount(), 1u);
    delegate->answers["changePassword"] = true;
    driver.tap(screen->changeButton());
    settle();
    EXPECT_EQ(UIManager::shared().windowCount(), 0u);
    EXPECT_EQ(delegate->names(), (std::vector<std::string>{"changePassword", "changePassword"}));
}

// The page a change or a binding was opened from shows the account as it is after the change.
TEST_F(AccountFormsUiTest, AChangeOrABindingOpenedFromAPageReloadsThePageOnlyOnceItSucceeded) {
    struct Case {
        ScreenType type;
        nlohmann::json value;
        std::string operation;
    };
    for (const Case& c : std::vector<Case>{
             {ScreenType::changePassword, nullptr, "changePassword"},
             {ScreenType::bindPhone, nlohmann::json::array({false, ""}), "bindPhone"}}) {
        SCOPED_TRACE(c.operation);
        int reloads = 0;
        open<AccountPanelViewController>(c.type, FromWebPage{c.value, [&reloads] { ++reloads; }});
        platform::ui::Button* submit = nullptr;
        if (auto* change = top<ChangePasswordViewController>()) {
            typeInto(change->oldPasswordField(), "oldSecret");
            typeInto(change->newPasswordField(), "newSecret");
            submit = &change->changeButton();
        } else if (auto* bind = top<BindPhoneViewController>()) {
            bind->phoneField().textField().setText("5550100");
            bind->codeField().setText("1234");
            submit = &bind->bindButton();
        }
        ASSERT_NE(submit, nullptr);
        delegate->answers[c.operation] = false;
        driver.tap(*submit);
        settle();
        EXPECT_EQ(reloads, 0);
        delegate->answers[c.operation] = true;
        driver.tap(*submit);
        settle();
        EXPECT_EQ(UIManager::shared().windowCount(), 0u);
        EXPECT_EQ(reloads, 1);
    }
}

}  // namespace
}  // namespace sdk::accounttest
