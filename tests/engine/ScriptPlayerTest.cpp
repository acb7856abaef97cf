/*
 * Plays JSON scripts through ScriptPlayer and checks which requests reached the controller, which
 * callbacks were logged and with which status the script ended. A call step goes through
 * GameClient to AnsweringController, whose answers return through the static HostResultBridge to
 * the CallbackLog, where wait steps are satisfied. Time stands on a test clock and moves when a
 * test advances the main loop or, for the input tests, the headless driver. The loop and the
 * bridge's receiver are shared by the whole process, so the fixture sets them before each test and
 * puts them back after it.
 */
#include "engine/ScriptPlayer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/CallbackLog.h"
#include "engine/GameClient.h"
#include "engine/velmora/HostAppController.h"
#include "engine/velmora/HostResultBridge.h"
#include "platform/runtime/MainLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/NativeView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "tests/support/TempDir.h"

namespace {

using engine::ScriptPlayer;
using platform::Duration;
using platform::MainLoop;

// An application controller that notes each request and answers like an app would: init,
// logout and pay at once, login after a delay on the main loop.
class AnsweringController : public velmora::HostAppController {
  public:
    std::vector<std::string> calls;
    // Milliseconds on the test clock. The timeouts in WaitsForALateCallbackUntilItsTimeout (2999,
    // 3000, 5000) are chosen around this value, so change them together.
    Duration loginDelay{3000};

    nlohmann::json hostBundleValue() override { return "bundle-value"; }
    void gameInitRequest() override {
        calls.push_back("init");
        velmora::HostResultBridge::initResult(true);
    }
    void gameLoginRequest(const std::string& value) override {
        calls.push_back("login " + value);
        // Only scheduled here: the answer arrives once the clock has moved on by loginDelay, which
        // is what keeps a wait for "login" pending.
        loginTimer = MainLoop::shared().schedule(
            loginDelay, [] { velmora::HostResultBridge::login(R"({"uid":"7"})"); });
    }
    void gameLogoutRequest(const std::string& value) override {
        calls.push_back("logout " + value);
        velmora::HostResultBridge::logoutResult("");
    }
    void gamePayRequest(const std::string& json, const std::string& orderNumber,
                        const std::string& productId, double amount) override {
        calls.push_back("pay " + json + " " + orderNumber + " " + productId + " " +
                        std::to_string(amount));
        // The amount decides the outcome, so a script can ask for a failed payment with 0. An
        // amount of 6 logs payResult with true.
        velmora::HostResultBridge::payResult(amount > 0);
    }
    void gameSubmitRoleType1(const std::string& json) override { calls.push_back("role1 " + json); }
    void gameSubmitRoleType2(const std::string& json) override { calls.push_back("role2 " + json); }
    void gameSubmitRoleType3(const std::string& json) override { calls.push_back("role3 " + json); }
    void gameIgnoredRequest(const std::string& value) override {
        calls.push_back("ignored " + value);
    }
    // Event steps arrive here too, already wrapped as JSON with "type" set to "eventReport".
    void gameReservedRequest(const std::string& json) override {
        calls.push_back("reserved " + json);
    }
    bool openURL(const std::string& url, const nlohmann::json& options) override {
        calls.push_back("openURL " + url + " " + options.dump());
        return true;
    }

  private:
    // Holds the pending login answer; another login request replaces it.
    platform::Timer loginTimer;
};

class ScriptPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MainLoop::shared().useTestClock();
        velmora::HostResultBridge::setReceiver(&callbacks);
    }
    void TearDown() override {
        // The callbacks member dies with the fixture, so the static bridge must stop pointing at
        // it first.
        velmora::HostResultBridge::setReceiver(nullptr);
        MainLoop::shared().useRealClock();
    }

    // Starts the script and runs the loop's ready work.
    void play(const char* scriptText, ScriptPlayer::Screenshotter screenshotter = nullptr) {
        platform::Error error;
        auto script = engine::GameScript::fromJson(nlohmann::json::parse(scriptText), &error);
        // A failed ASSERT leaves only this helper, not the test that called it. The test then goes
        // on with status still empty.
        ASSERT_TRUE(script.has_value()) << error.message;
        player.emplace(std::move(*script), game, callbacks, std::move(screenshotter));
        // Called when the script ends, so an empty status in a test means that the script is still
        // running.
        player->start([this](ScriptPlayer::Status s) { status = s; });
        // Runs what is due now without moving the clock. A script of plain calls ends here; one
        // with an unmet wait or a pause stays pending until the test advances time.
        MainLoop::shared().runUntilIdle();
    }

    AnsweringController controller;
    engine::CallbackLog callbacks;
    // Built from the two members above, and the player below is built from it, so the declaration
    // order has to stay. Destruction runs in reverse and takes the player down first.
    engine::GameClient game{controller, callbacks};
    std::optional<ScriptPlayer> player;
    std::optional<ScriptPlayer::Status> status;
};

TEST_F(ScriptPlayerTest, CallsReachTheControllerWithTheirArguments) {
    play(R"([
        {"call": "login", "value": "go"},
        {"call": "pay", "json": {"ZoneID": 12, "RoleName": "Ann"}, "orderNumber": "o-1",
         "productId": "gems.60", "amount": 0.5},
        {"call": "pay", "json": "{broken", "orderNumber": "o-2", "productId": "p", "amount": 6},
        {"call": "roleReport", "type": 1, "json": {"RoleID": 3}},
        {"call": "roleReport", "type": 2, "json": "{}"},
        {"call": "roleReport", "type": 3, "json": {}},
        {"call": "event", "eventName": "level_up", "eventValue": "5"},
        {"call": "reserved", "json": {"type": "app_reviews"}},
        {"call": "ignored"},
        {"call": "openURL", "url": "skyharbor://open", "options": {"source": "test"}},
        {"call": "logout"},
        {"call": "hostBundleValue"}
    ])");
    EXPECT_EQ(status, ScriptPlayer::finished);
    // A "json" object is written compactly with sorted keys, while a "json" string is passed on as
    // it is, even "{broken". std::to_string gives six decimals, so 0.5 reads 0.500000. A step
    // without "value" passes empty text, hence the trailing space in "ignored " and "logout ".
    const std::vector<std::string> expected = {
        "login go",
        R"(pay {"RoleName":"Ann","ZoneID":12} o-1 gems.60 0.500000)",
        "pay {broken o-2 p 6.000000",
        R"(role1 {"RoleID":3})",
        "role2 {}",
        "role3 {}",
        R"(reserved {"eventName":"level_up","eventValue":"5","type":"eventReport"})",
        R"(reserved {"type":"app_reviews"})",
        "ignored ",
        R"(openURL skyharbor://open {"source":"test"})",
        "logout ",
    };
    EXPECT_EQ(controller.calls, expected);
    // The controller doesn't note this request, so it is missing from the list above; its returned
    // value shows up as a callback record instead, the last one because the step is last.
    ASSERT_EQ(callbacks.count("hostBundleValue"), 1u);
    EXPECT_EQ(callbacks.records().back().value, "bundle-value");
}

// Each wait takes one callback of its name, including one that came before the wait began.
TEST_F(ScriptPlayerTest, EachWaitTakesOneCallback) {
    // Two inits log two results and the first two waits use them up at once. The third finds none
    // left and runs out after its 100 ms, so the logout behind it must not happen.
    play(R"([
        {"call": "init"}, {"call": "init"},
        {"wait": "initResult"}, {"wait": "initResult"},
        {"wait": "initResult", "timeout_ms": 100},
        {"call": "logout"}
    ])");
    EXPECT_FALSE(status.has_value());
    MainLoop::shared().advance(Duration(99));
    EXPECT_FALSE(status.has_value());
    MainLoop::shared().advance(Duration(1));
    EXPECT_EQ(status, ScriptPlayer::waitTimedOut);
    // Gives the loop another chance to run a step that should be dead by now; the calls must still
    // be the two inits.
    MainLoop::shared().runUntilIdle();
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"init", "init"}));
}

TEST_F(ScriptPlayerTest, APayWaitEndsWithThePaysResult) {
    play(R"([
        {"call": "pay", "json": {}, "orderNumber": "o-1", "productId": "gems.60", "amount": 6},
        {"wait": "payResult", "timeout_ms": 100},
        {"wait": "payResult", "timeout_ms": 100}
    ])");
    // The first wait ends at once with the logged result, so the second starts at time 0 and its
    // timeout falls due at exactly 100 ms.
    MainLoop::shared().advance(std::chrono::milliseconds(100));
    EXPECT_EQ(status, ScriptPlayer::waitTimedOut) << "one pay, one result";
    ASSERT_EQ(callbacks.count("payResult"), 1u);
    EXPECT_EQ(callbacks.records().back().toJson().dump(),
              R"({"callback":"payResult","value":true})");
}

TEST_F(ScriptPlayerTest, WaitsForALateCallbackUntilItsTimeout) {
    struct Case {
        int timeoutMs;
        ScriptPlayer::Status expected;
    };
    for (const Case& c :
         {Case{5000, ScriptPlayer::finished}, Case{2999, ScriptPlayer::waitTimedOut},
          // Due together: the answer, scheduled first, comes first.
          Case{3000, ScriptPlayer::finished}}) {
        SCOPED_TRACE(c.timeoutMs);
        status.reset();
        controller.calls.clear();
        const std::string script = R"([{"call": "login"}, {"wait": "login", "timeout_ms": )" +
                                   std::to_string(c.timeoutMs) + R"(}, {"call": "logout"}])";
        play(script.c_str());
        // Goes past both the answer at 3000 ms and the longest timeout of 5000 ms, so no timer of
        // this case is still due in the next one. With a timeout of 2999 the wait ends 1 ms before
        // the answer.
        MainLoop::shared().advance(Duration(6000));
        EXPECT_EQ(status, c.expected);
        // The list cannot be empty here, as the login step is noted first. Logout comes last only
        // if the wait was satisfied.
        const bool loggedOut = controller.calls.back() == "logout ";
        EXPECT_EQ(loggedOut, c.expected == ScriptPlayer::finished);
        player.reset();
    }
}

TEST_F(ScriptPlayerTest, APauseHoldsTheNextStepForItsLength) {
    // The login answer is due at 3000 ms, after the script has ended, and no step waits for it.
    // The pause alone holds back the logout.
    play(R"([{"call": "login"}, {"pause_ms": 2000}, {"call": "logout"}])");
    MainLoop::shared().advance(Duration(1999));
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"login "}));
    EXPECT_FALSE(status.has_value());
    MainLoop::shared().advance(Duration(1));
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"login ", "logout "}));
    EXPECT_EQ(status, ScriptPlayer::finished);
}

TEST_F(ScriptPlayerTest, ScreenshotsGoToTheHookAndAFailureStopsTheScript) {
    std::vector<std::string> shots;
    play(
        R"([{"screenshot": "start"}, {"call": "init"}, {"screenshot": "denied"}, {"call": "logout"}])",
        [&](const std::string& name, platform::Error* error) {
            // Noted before the refusal, so "denied" is in the list although its screenshot fails.
            shots.push_back(name);
            if (name == "denied") {
                *error = {"test", 1, "disk full"};
                return false;
            }
            return true;
        });
    EXPECT_EQ(shots, (std::vector<std::string>{"start", "denied"}));
    EXPECT_EQ(status, ScriptPlayer::screenshotFailed);
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"init"}));
}

TEST_F(ScriptPlayerTest, ScreenshotWithoutAScreenFails) {
    // No hook is passed, so play hands the player a null one. The step has to fail rather than be
    // skipped, and the init after it is not reached.
    play(R"([{"screenshot": "start"}, {"call": "init"}])");
    EXPECT_EQ(status, ScriptPlayer::screenshotFailed);
    EXPECT_TRUE(controller.calls.empty());
}

// The input steps play a screen as a player would: taps found by accessibility id or button
// title, typing into the field being edited, a file's line typed once the file is there.
class ScriptPlayerInputTest : public ScriptPlayerTest {
  protected:
    // The field has an accessibility id and the button only a title, so a test can reach one view
    // by each route. Their frames don't overlap (y 100 to 140 and 200 to 240), so a tap on one
    // cannot land on the other.
    ScriptPlayerInputTest() {
        window = std::make_shared<platform::ui::Window>(platform::ui::Screen::shared().bounds());
        field = std::make_shared<platform::ui::TextField>(platform::ui::Rect{20, 100, 300, 40});
        field->setAccessibilityId("nameField");
        window->addSubview(field);
        button = std::make_shared<platform::ui::Button>(platform::ui::Rect{20, 200, 300, 40});
        button->setTitle("Go");
        button->onTap([this] { ++taps; });
        window->addSubview(button);
        window->makeKeyAndVisible();
    }
    // Takes this window out of sight before the next test shows its own, with the same id and
    // title in it.
    ~ScriptPlayerInputTest() override { window->setHidden(true); }

    platform::ui::HeadlessDriver driver;
    std::shared_ptr<platform::ui::Window> window;
    std::shared_ptr<platform::ui::TextField> field;
    std::shared_ptr<platform::ui::Button> button;
    int taps = 0;
};

TEST_F(ScriptPlayerInputTest, TapsByIdOrTitleAndTypesIntoTheTappedField) {
    // The tap on the field has to come first, because typing goes to the field being edited. The
    // second text is added to the first and doesn't replace it.
    play(R"([{"tap": "nameField"}, {"type_text": "Aria"}, {"type_text": " Lee"}, {"tap": "Go"}])");
    driver.runUntilIdle();
    EXPECT_EQ(status, ScriptPlayer::finished);
    EXPECT_EQ(field->text(), "Aria Lee");
    EXPECT_EQ(taps, 1);
}

TEST_F(ScriptPlayerInputTest, ATapWaitsForItsViewToShowAndFailsWhenNoneDoes) {
    button->setHidden(true);
    // The tap on "Go" succeeds between 300 and 400 ms, after the button is shown. Only then does
    // the 500 ms for "Stop" begin, so it ends after 800 and by 900 ms; the checks at 800 and 1000
    // ms lie on either side.
    play(R"([{"tap": "Go", "timeout_ms": 1000}, {"tap": "Stop", "timeout_ms": 500}])");
    driver.advance(Duration(300));
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(status.has_value());
    button->setHidden(false);
    driver.advance(Duration(100));
    EXPECT_EQ(taps, 1);
    driver.advance(Duration(400));
    EXPECT_FALSE(status.has_value());
    driver.advance(Duration(200));
    EXPECT_EQ(status, ScriptPlayer::waitTimedOut);
}

// A native widget's place (a web page's) that records where the touches end.
struct RecordingNativeView : platform::ui::NativeView {
    using NativeView::NativeView;
    void touchesEnded(const platform::ui::Touch& touch) override {
        // Stored in the view's own coordinates, so the page's offset of 300 in the window doesn't
        // appear in the result.
        ends.push_back(touch.locationIn(this));
    }
    std::vector<platform::ui::Point> ends;
};

TEST_F(ScriptPlayerInputTest, ATapNamesAPagesLinkByItsTextAndLandsOnIt) {
    auto page = std::make_shared<RecordingNativeView>(platform::ui::Rect{0, 300, 390, 400});
    page->setElements({{"Close", {10, 20, 60, 20}}, {"Change password", {10, 60, 150, 20}}});
    window->addSubview(page);
    play(R"([{"tap": "Change password"}])");
    driver.runUntilIdle();
    EXPECT_EQ(status, ScriptPlayer::finished);
    ASSERT_EQ(page->ends.size(), 1u);
    // The middle of the link's frame: 10 + 150 / 2 = 85 and 60 + 20 / 2 = 70.
    EXPECT_EQ(page->ends[0], (platform::ui::Point{85, 70}));
}

TEST_F(ScriptPlayerInputTest, ATypedFileGoesInOnceItHasALine) {
    testsupport::TempDir dir;
    const auto code = dir.path() / "code";
    // The path goes into the JSON text unescaped, so it must not contain quotes or backslashes.
    const std::string script =
        R"([{"tap": "nameField"}, {"type_file": ")" + code.string() + R"(", "timeout_ms": 2000}])";
    play(script.c_str());
    driver.advance(Duration(300));
    std::ofstream(code) << "";  // there, but not yet written
    driver.advance(Duration(300));
    EXPECT_EQ(field->text(), "");
    // Only the first line is typed, without its line break. This is at 600 ms, well inside the
    // 2000 ms timeout.
    std::ofstream(code) << "123456\nsecond line\n";
    driver.advance(Duration(100));
    EXPECT_EQ(status, ScriptPlayer::finished);
    EXPECT_EQ(field->text(), "123456");
}

TEST_F(ScriptPlayerInputTest, AFileThatNeverComesEndsTheScript) {
    play(R"([{"type_file": "/nonexistent/code", "timeout_ms": 300}, {"tap": "Go"}])");
    // Past the 300 ms timeout. The tap on "Go" would have found its button, so zero taps show that
    // the script stopped.
    driver.advance(Duration(400));
    EXPECT_EQ(status, ScriptPlayer::waitTimedOut);
    EXPECT_EQ(taps, 0);
}

}  // namespace
