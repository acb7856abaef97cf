// The account screens as a person uses them, with the SDK manager doing their work against
// publisher-server: taps and typing on the headless phone, SMS codes read through the server's
// control API.

#include <gtest/gtest.h>

#include <chrono>

#include "app/SDKInterfaceBridge.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/encoding/Digest.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/ui/NavigationController.h"
#include "tests/core/LoginServerFixture.h"
#include "tests/support/RecordingLogDestination.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ThemeFactory.h"
#include "ui/UIManager.h"
#include "ui/account/AccountChooserViewController.h"
#include "ui/account/AccountLoginViewController.h"
#include "ui/account/LoginHomeViewController.h"
#include "ui/account/PhoneLoginViewController.h"
#include "ui/account/SavedAccountsViewController.h"

namespace sdk::testing {
namespace {

using namespace std::chrono_literals;

// Every test starts with a finished init and nobody logged in. The screens are reached through
// UIManager's top window, worked with taps and typing, and the outcome is read from SDKConfig's
// login state or from the screen that is then on top.
class AccountScreensIntegrationTest : public ::testing::Test {
  protected:
    // The order matters. The log destination comes first so that it misses nothing, the server has
    // to run before the harness can be given its address, and the feature is switched off before
    // init reads it, or a guest login would get ahead of the screens.
    void SetUp() override {
        SDKLogger::shared().addDestination(log);
        server.start();
        server.patchFeatures({{feature("autoGuestLogin"), false}});
        harness = std::make_unique<ManagerHarness>(std::vector{server.baseUrl()});
        harness->watchNetwork();
        SDKInterfaceBridge::install();
        // Shared by the process, so TearDown sets it back to true.
        SDKConfig::shared().setHidesCloseButton(false);
        harness->manager().initController().requestSDKInit();
        ASSERT_TRUE(wait([] { return SDKConfig::shared().initState() == InitState::done; }));
    }
    // The windows are closed and the loop is run while the manager behind the screens still
    // exists. The log destination goes after the harness, so it still hears what is logged during
    // the shutdown.
    void TearDown() override {
        UIManager::shared().closeAllWindows();
        driver.runUntilIdle();
        SDKConfig::shared().setHidesCloseButton(true);
        harness.reset();
        SDKLogger::shared().removeDestination(log);
        platform::MainLoop::shared().runUntilIdle();
    }

    // Runs the loop (and lets animations end) until the condition holds.
    bool wait(const std::function<bool()>& condition) {
        // Gives up after ten seconds and returns false, so callers have to check the result.
        return uitest::waitOnScreen(driver, condition, 10s);
    }

    // Null if there is no window, if its root is not a navigation controller, or if another kind
    // of screen is on top. That makes it usable as a wait condition. The pointer is only borrowed:
    // it must not be used once the screen has been closed.
    template <class Screen>
    Screen* top() const {
        platform::ui::Window* window = UIManager::shared().topWindow();
        auto* navigation = window ? dynamic_cast<platform::ui::NavigationController*>(
                                        window->rootViewController().get())
                                  : nullptr;
        return navigation ? dynamic_cast<Screen*>(navigation->topViewController()) : nullptr;
    }

    // The login home the game's login opens, with the agreement ticked as a person does.
    LoginHomeViewController* openLoginHome() {
        harness->manager().loginFlow().login();
        // With saved accounts the login opens their list first: "other account" leads on.
        EXPECT_TRUE(wait([this] {
            // Which of the two comes first depends on the saved accounts, so both are accepted
            // here and told apart below.
            return top<LoginHomeViewController>() || top<SavedAccountsViewController>();
        }));
        if (auto* saved = top<SavedAccountsViewController>()) {
            driver.tap(saved->otherAccountButton());
            EXPECT_TRUE(wait([this] { return top<LoginHomeViewController>() != nullptr; }));
        }
        auto* home = top<LoginHomeViewController>();
        if (home) {
            // The box to tick is an attachment inside the label's text, not a button of its own.
            // Its centre is in the label's coordinates and must be converted before the driver can
            // tap there.
            const auto boxes = home->agreementLabel().attachmentRects();
            if (!boxes.empty()) {
                driver.tap(home->agreementLabel().convertPointTo(boxes.front().center(), nullptr));
            }
            // Checked at once, so that a tap beside the box shows here and not as a login that
            // never comes about.
            EXPECT_TRUE(home->agreementLabel().ticked());
        }
        // Null if the home never appeared, which is why the tests check it before use.
        return home;
    }

    void type(platform::ui::TextField& field, const std::string& text) {
        // The driver types into whichever field has the focus, so the tap has to come first.
        driver.tap(field);
        driver.type(text);
    }

    // Asks for a code on the phone screen and types the one the server sent.
    void requestAndTypeCode(PhoneLoginViewController& screen, const std::string& phone) {
        type(screen.phoneField().textField(), phone);
        driver.tap(screen.countdownButton());
        // Any earlier code request in the same test satisfies this wait, as in the chooser test
        // below. The toast awaited next is what shows that this request was answered.
        ASSERT_TRUE(wait([&] { return !server.received(serverPath("sendSmsCodePath")).empty(); }));
        ASSERT_TRUE(wait([] {
            return uitest::shownLabel(entryText(ThemeFactory::texts().codeSentToast)) != nullptr;
        }));
        // Read only after the toast, so that it is the code for this request and not one sent
        // before to the same number.
        type(screen.codeField(), server.lastSmsCode(phone));
    }

    bool loggedIn() const { return SDKConfig::shared().loginState() == LoginState::loggedIn; }

    testsupport::ScopedEnvironment locale{"LC_ALL", "en_US.UTF-8"};
    std::shared_ptr<testsupport::RecordingLogDestination> log =
        LogDestination::make<testsupport::RecordingLogDestination>();
    // Declared ahead of the game window and the harness, so it is there before them and is
    // destroyed after them.
    platform::ui::HeadlessDriver driver{platform::ui::DeviceProfile::notchedPhone()};
    uitest::GameWindow game;
    testsupport::PublisherServerProcess server;
    std::unique_ptr<ManagerHarness> harness;
};

TEST_F(AccountScreensIntegrationTest, AFirstStartWithoutGuestLoginLandsOnTheLoginHome) {
    auto* home = openLoginHome();
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(loggedIn());
    EXPECT_FALSE(home->loginMethodViews().empty()) << "the server's methods";
}

TEST_F(AccountScreensIntegrationTest, APhoneLoginThroughTheScreensLogsIn) {
    auto* home = openLoginHome();
    ASSERT_NE(home, nullptr);
    // Calls the handler itself in place of a tap; the phone screen then appears through the loop.
    home->phoneLoginTapped();
    ASSERT_TRUE(wait([this] { return top<PhoneLoginViewController>() != nullptr; }));
    auto* phone = top<PhoneLoginViewController>();
    requestAndTypeCode(*phone, "5550142");
    driver.tap(phone->loginButton());
    ASSERT_TRUE(wait([this] { return loggedIn(); })) << server.log();
    // After a login the screens have to go away by themselves; nothing in the test closes them.
    EXPECT_TRUE(wait([] { return UIManager::shared().windowCount() == 0; }));
}

TEST_F(AccountScreensIntegrationTest, RegisteringThenLoggingInWithTheNewAccount) {
    auto* home = openLoginHome();
    ASSERT_NE(home, nullptr);
    home->accountLoginTapped();
    ASSERT_TRUE(wait([this] { return top<AccountLoginViewController>() != nullptr; }));
    auto* login = top<AccountLoginViewController>();
    // The button is a pointer that may be null, so it is checked before it is used.
    ASSERT_NE(login->registerButton(), nullptr);
    driver.tap(*login->registerButton());
    ASSERT_TRUE(wait([this] { return top<AccountRegisterViewController>() != nullptr; }));
    auto* form = top<AccountRegisterViewController>();
    type(form->accountField(), "skyharbor7");
    type(form->passwordField(), "secret99");
    driver.tap(form->submitButton());
    ASSERT_TRUE(wait([this] { return loggedIn(); })) << server.log();

    // Without this the second login would prove nothing, as the registration has already logged
    // the player in.
    harness->manager().loginFlow().logout();
    ASSERT_TRUE(wait([this] { return !loggedIn(); }));
    UIManager::shared().closeAllWindows();
    // The new account may be saved by now, in which case the helper goes through the list of saved
    // accounts first.
    home = openLoginHome();
    ASSERT_NE(home, nullptr);
    home->accountLoginTapped();
    ASSERT_TRUE(wait([this] { return top<AccountLoginViewController>() != nullptr; }));
    // Fetched again, because the screen from the first round went away with its windows.
    login = top<AccountLoginViewController>();
    type(login->accountField(), "skyharbor7");
    type(login->passwordField(), "secret99");
    driver.tap(login->submitButton());
    ASSERT_TRUE(wait([this] { return loggedIn(); })) << server.log();
    EXPECT_EQ(harness->sessions().currentUser()->accountName, "skyharbor7");

    // Goes through the messages of five levels looking for the password as it was typed. Counting
    // the lines keeps the check honest: with an empty log the loop would pass without having
    // looked at anything.
    std::size_t lines = 0;
    for (sdk::LogLevel level : {LogLevels::kError, LogLevels::kWarning, LogLevels::kDebug,
                                LogLevels::kVerbose, LogLevels::kInfo}) {
        for (const std::string& message : log->messagesAt(level)) {
            ++lines;
            EXPECT_EQ(message.find("secret99"), std::string::npos) << message;
        }
    }
    EXPECT_GT(lines, 0u) << "the logins were logged";
}

TEST_F(AccountScreensIntegrationTest, APhoneOfSeveralAccountsEndsOnTheChooserNotLoggedIn) {
    // Two accounts bound to one phone, made through the API as earlier sessions would have.
    const std::string phone = "5550177";
    // Each account goes through three requests: register, send a code, bind the phone. The binding
    // names no account, so it has to follow the registration it belongs to, and each request waits
    // for the one before.
    for (const std::string name : {"harborOne", "harborTwo"}) {
        bool done = false;
        // The API takes the digest of the password, not its text.
        harness->api().registerAccount(
            name, Digest::md5HexOfText("secret99"), [&](nlohmann::json) { done = true; },
            [&](platform::Error e) { ADD_FAILURE() << e.message; });
        ASSERT_TRUE(wait([&] { return done; }));
        // Reset before each request, or the next wait would pass on the answer to the last one.
        done = false;
        harness->api().sendCode(
            key("smsCodeTypeBindPhone"), "+1" + phone, "+1", [&](nlohmann::json) { done = true; },
            [&](platform::Error e) { ADD_FAILURE() << e.message; });
        ASSERT_TRUE(wait([&] { return done; }));
        done = false;
        // The API wants the number with its country code, while the server's control call and the
        // phone screen take it without.
        harness->api().bindPhone(
            "+1" + phone, server.lastSmsCode(phone), "+1", [&](nlohmann::json) { done = true; },
            [&](platform::Error e) { ADD_FAILURE() << e.message; });
        ASSERT_TRUE(wait([&] { return done; }));
    }
    // The accounts were made behind the screens, so the session is ended and the windows closed to
    // begin again at the login home.
    harness->manager().loginFlow().logout();
    wait([this] { return !loggedIn(); });
    UIManager::shared().closeAllWindows();

    auto* home = openLoginHome();
    ASSERT_NE(home, nullptr);
    home->phoneLoginTapped();
    ASSERT_TRUE(wait([this] { return top<PhoneLoginViewController>() != nullptr; }));
    auto* screen = top<PhoneLoginViewController>();
    requestAndTypeCode(*screen, phone);
    driver.tap(screen->loginButton());
    // The code is right but the phone belongs to two accounts, so the player has to choose before
    // a login can be finished.
    ASSERT_TRUE(wait([this] { return top<AccountChooserViewController>() != nullptr; }))
        << server.log();
    EXPECT_FALSE(loggedIn());
    auto* chooser = top<AccountChooserViewController>();
    // One row for each account bound above, harborOne and harborTwo.
    EXPECT_EQ(chooser->tableView().numberOfRows(0), 2);
}

}  // namespace
}  // namespace sdk::testing
