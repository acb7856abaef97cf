// The start and init against publisher-server: when the init request goes out,
// that it goes out once, what a failure leads to, and what the init answer's actions do.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/InitController.h"
#include "core/SDKManager.h"
#include "foundation/config/BundleResourceLoader.h"
#include "foundation/config/SDKContext.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/runtime/NotificationCenter.h"
#include "tests/core/ManagerHarness.h"
#include "tests/core/RecordingInterfaces.h"
#include "tests/support/PublisherServerProcess.h"
#include "tests/support/SharedBundle.h"
#include "tests/support/TempDir.h"
#include "tests/support/WireConfig.h"

namespace sdk {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using platform::MainLoop;
using platform::NetworkPath;

using testsupport::WireConfig;

// The configuration file as the server reads it.
const json& wire() {
    return WireConfig::file();
}
// The path under which the server records init requests and queues faults for them. It is
// hostURLFormat without its first two characters, so the format has to begin with a host
// placeholder of that length.
std::string initPath() {
    return WireConfig::text("hostURLFormat").substr(2);
}
std::string actionType(long code) {
    return WireConfig::actionType(code);
}

// Runs the real init code against a publisher-server process while time stands on a test clock.
// Tests move the clock by hand, but the answers still arrive from another thread, so they wait
// with runUntil for an answer and use advance for a delay. Tests that need an unreachable network
// replace the harness built in SetUp.
class InitControllerIntegrationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The clock is switched before the harness exists, so that timers started while the
        // manager is being built already run on it.
        loop.useTestClock();
        server.start();
        harness = std::make_unique<testing::ManagerHarness>(std::vector{server.baseUrl()});
        ui.recordStates();
    }
    void TearDown() override {
        // The order matters because the loop is shared by all tests: first the manager goes, then
        // the work it left queued is drained, and then the real clock returns. Work left behind
        // would run in a later test.
        harness.reset();
        loop.runUntilIdle();
        loop.useRealClock();
    }

    InitController& init() { return harness->manager().initController(); }
    std::size_t initsReceived() const { return server.received(initPath()).size(); }
    // Reads the shared configuration, so it does not serve a controller that was built with an
    // SDKConfig of its own.
    bool runUntilInitState(InitState state) {
        return loop.runUntil([&] { return SDKConfig::shared().initState() == state; });
    }
    // Lets every timer of the next minute fire.
    void letTimePass() {
        // Sixty steps of one second with a drain after each, so that a timer started by an earlier
        // callback also gets its turn within the minute.
        for (int i = 0; i < 60; ++i) {
            loop.advance(1s);
            loop.runUntilIdle();
        }
    }

    MainLoop& loop = MainLoop::shared();
    testsupport::PublisherServerProcess server;
    testing::RecordingUI ui;
    std::unique_ptr<testing::ManagerHarness> harness;
};

TEST_F(InitControllerIntegrationTest, TheInitRequestWaitsForTheNetworkAndTheDeviceInformation) {
    enum class Event { networkReachable, deviceInfoReady };
    struct Case {
        const char* name;
        std::vector<Event> events;
        bool sent;
    };
    const std::vector<Case> cases{
        {"network first", {Event::networkReachable, Event::deviceInfoReady}, true},
        {"device information first", {Event::deviceInfoReady, Event::networkReachable}, true},
        {"network never", {Event::deviceInfoReady}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the server's record of requests, since the counts below are per case and the
        // server lives through all of them.
        server.control("DELETE", "received");
        // A new harness for each case, with the network down. The second case expects the idle
        // state although the first one ended in done, so the state has to start over here.
        harness = std::make_unique<testing::ManagerHarness>(std::vector{server.baseUrl()},
                                                            /*networkReachable=*/false);
        // Keeps the callback that start hands out instead of calling it, which lets the test
        // choose when the device information is ready.
        std::function<void()> deviceInfoDone;
        init().start(harness->monitor(),
                     [&](std::function<void()> done) { deviceInfoDone = std::move(done); });
        letTimePass();
        // The device information has to be asked for while the network is still down; if it waited
        // for the network, there would be no callback to call in the second case.
        ASSERT_TRUE(deviceInfoDone);

        for (std::size_t i = 0; i < c.events.size(); ++i) {
            if (c.events[i] == Event::networkReachable) {
                harness->pathSource().setPath(
                    testing::pathWithStatus(NetworkPath::Status::satisfied));
            } else {
                deviceInfoDone();
            }
            // Looks after each event but the last. With two events that is after the first, where
            // nothing may have been sent; the case with one event is judged by the block below the
            // loop.
            if (i + 1 < c.events.size()) {
                letTimePass();
                EXPECT_EQ(initsReceived(), 0u) << "sent after one of the two";
                EXPECT_EQ(SDKConfig::shared().initState(), InitState::idle);
            }
        }
        if (c.sent) {
            ASSERT_TRUE(runUntilInitState(InitState::done));
            EXPECT_EQ(initsReceived(), 1u);
        } else {
            letTimePass();
            EXPECT_EQ(initsReceived(), 0u);
            EXPECT_EQ(SDKConfig::shared().initState(), InitState::idle);
        }
    }
}

TEST_F(InitControllerIntegrationTest, InitIsSentOnceWhileRunningAndNotAgainWhenDone) {
    harness->watchNetwork();
    init().requestSDKInit();
    // The state changes before requestSDKInit returns, so the two calls that follow already meet a
    // running init.
    EXPECT_EQ(SDKConfig::shared().initState(), InitState::running);
    init().requestSDKInit();
    init().requestSDKInit();
    ASSERT_TRUE(runUntilInitState(InitState::done));
    init().requestSDKInit();
    loop.runUntilIdle();
    EXPECT_EQ(initsReceived(), 1u);
    // Comparing the whole journal also shows that the ignored calls announce no state of their
    // own.
    EXPECT_EQ(ui.journal, (std::vector<std::string>{"init state 1", "init state 2"}));
}

TEST_F(InitControllerIntegrationTest, AnErrorWithTheRetryCodeAsksBeforeTheNextRequest) {
    harness->watchNetwork();
    server.queueFault(initPath(), {{"kind", "error"}});
    init().requestSDKInit();
    ASSERT_TRUE(runUntilInitState(InitState::idle));
    // A second wait, because the state may turn idle before the alert is presented.
    ASSERT_TRUE(loop.runUntil([&] { return !ui.alerts->completions.empty(); }));
    const std::string title = SDKConfig::shared().dialogTexts().initRetryButtonTitle.value_or("");
    // rfind with position 0 is a test for a prefix: the alert must begin with the configured
    // title, while the message after the colon is left open.
    EXPECT_EQ(ui.journal.back().rfind("alert " + title + ": ", 0), 0u) << ui.journal.back();

    letTimePass();
    EXPECT_EQ(initsReceived(), 1u) << "nothing is sent before the tap";
    ui.alerts->tap(0);
    ASSERT_TRUE(runUntilInitState(InitState::done));
    // One request that failed and one after the tap.
    EXPECT_EQ(initsReceived(), 2u);
}

TEST_F(InitControllerIntegrationTest, OtherFailuresRetryAfterADelayThatDoublesUpToAMinute) {
    // Without network the API client hands every failure to the init controller.
    harness = std::make_unique<testing::ManagerHarness>(std::vector{server.baseUrl()},
                                                        /*networkReachable=*/false);
    harness->watchNetwork();
    // Eight failing answers, one for each delay in the expected list, after which the server
    // answers normally.
    server.queueFault(initPath(), {{"kind", "status"}, {"status", 503}}, 8);
    // Each failure sets the init state to 0 and each request to 1. The transport answers on its
    // own thread, so a failure may land inside the same advance that sent the request: the
    // delays are therefore read from the test clock at each change, not by polling.
    std::vector<MainLoop::TimePoint> failedAt;
    std::vector<MainLoop::TimePoint> sentAt;
    const platform::ObserverToken states = platform::NotificationCenter::shared().addObserver(
        SDKContext::sdkInitFinishedNotification(), [&](const json& state) {
            (initStateOfObject(state) == InitState::idle ? failedAt : sentAt).push_back(loop.now());
        });
    init().requestSDKInit();

    std::vector<std::chrono::milliseconds> delays;
    // sentAt[0] is the first request, so sentAt[sent] is the one that follows failure number sent,
    // stored at failedAt[sent - 1]. For sent = 1 the delay is sentAt[1] - failedAt[0], which
    // should be 2 s.
    for (std::size_t sent = 1; sent <= 8; ++sent) {
        ASSERT_TRUE(loop.runUntil([&] { return failedAt.size() == sent; })) << sent;
        EXPECT_EQ(initsReceived(), sent);
        // Stops at the step in which the next request goes out. The limit of two minutes lies well
        // above the longest delay of 60 s, so a retry that never comes ends in the assertion below
        // and not in an endless loop.
        for (auto waited = 0ms; sentAt.size() == sent && waited <= 2min; waited += 500ms) {
            loop.advance(500ms);
        }
        ASSERT_EQ(sentAt.size(), sent + 1) << "no request followed failure " << sent;
        delays.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(sentAt[sent] -
                                                                               failedAt[sent - 1]));
    }
    // The delay doubles from 2 s to 32 s; the next doubling would give 64 s and is held at 60 s
    // from then on.
    EXPECT_EQ(delays,
              (std::vector<std::chrono::milliseconds>{2s, 4s, 8s, 16s, 32s, 60s, 60s, 60s}));

    // The ninth goes through; a later failure starts from the first delay again.
    ASSERT_TRUE(runUntilInitState(InitState::done));
    EXPECT_EQ(init().nextRetryDelay(), std::chrono::seconds(2));
}

TEST_F(InitControllerIntegrationTest, TheInitActionsRunBeforeStateTwoWhichAQuitAlertDoesNotHold) {
    harness->watchNetwork();
    // The quit action ends in the terminator. Replacing it records the exit status; a real exit
    // would take the test process with it.
    harness->manager().actionHandler().setTerminator(
        [this](int status) { ui.journal.push_back("exit " + std::to_string(status)); });
    // Code 1 brings the alert that quits and code 4 opens the URL. The quit action stands first in
    // the list to show that it does not keep the one behind it from running.
    server.patchInit({{wire()["actionListKey"].get<std::string>(),
                       json::array({{{"type", actionType(1)}, {"text", "closing"}},
                                    {{"type", actionType(4)}, {"url", "https://site/why"}}})}});
    init().requestSDKInit();
    ASSERT_TRUE(runUntilInitState(InitState::done));
    // The screen comes between the two states, so the actions run before done is announced. The
    // alert is absent because it waits for kAlertDelay.
    EXPECT_EQ(ui.journal, (std::vector<std::string>{"init state 1", "screen 6 https://site/why",
                                                    "init state 2"}));
    loop.advance(ServerActionHandler::kAlertDelay);
    ASSERT_EQ(ui.alerts->completions.size(), 1u);
    ui.alerts->tap(0);
    EXPECT_EQ(ui.journal.back(), "exit 0");
}

TEST_F(InitControllerIntegrationTest, WithLoggingOffNothingIsLoggedOnceInitEnds) {
    harness->watchNetwork();
    server.patchFeatures({{wire()["featureSwitchesKeyMap"]["loggingEnabled"], false}});
    auto destination = sdk::LogDestination::make<LogDestination>(LogTexts::shared());
    // Makes sure that there is a destination to remove; with an empty logger the count of 0 at the
    // end would prove nothing.
    SDKLogger::shared().addDestination(destination);
    init().requestSDKInit();
    ASSERT_TRUE(runUntilInitState(InitState::done));
    EXPECT_EQ(SDKLogger::shared().destinationCount(), 0u);
}

TEST_F(InitControllerIntegrationTest, AFailedRoundShowsTheRetryMessageUntilInitSucceeds) {
    harness = std::make_unique<testing::ManagerHarness>(std::vector{server.baseUrl()},
                                                        /*networkReachable=*/false);
    harness->watchNetwork();
    // Two failures, so the third request succeeds. That gives one failure before the login and one
    // during it.
    server.queueFault(initPath(), {{"kind", "status"}, {"status", 503}}, 2);
    const std::string retrying = SDKConfig::shared().dialogTexts().initRetryingText.value_or("");
    // With an empty text the feedback lines compared below could not show that the configured
    // message was used.
    ASSERT_FALSE(retrying.empty());
    init().requestSDKInit();
    // requestSDKInit sets the running state at once, so idle here means that the first failure has
    // arrived and not that nothing has begun.
    ASSERT_TRUE(runUntilInitState(InitState::idle));
    EXPECT_TRUE(init().retrying());

    // A login while init retries waits under the HUD with the same message; the second failed
    // round shows nothing new.
    harness->manager().login();
    // Each retry waits on the test clock; each answer comes from the transport's thread.
    const auto state = [] { return SDKConfig::shared().initState(); };
    // Up to 120 steps of 500 ms give a minute of test time, while the two retries need 2 s and 4
    // s. The inner wait returns at once when no request is running and otherwise holds the clock
    // until the answer is in.
    for (int i = 0; i < 120 && state() != InitState::done; ++i) {
        loop.advance(500ms);
        loop.runUntil([&] { return state() != InitState::running; });
    }
    ASSERT_EQ(state(), InitState::done);
    loop.runUntilIdle();
    EXPECT_FALSE(init().retrying());
    // Keeps the status and HUD lines in their order and leaves out the rest, such as "init state
    // 1". A message repeated by the second failure would add a line and break the comparison.
    const std::vector<std::string> feedback = [&] {
        std::vector<std::string> lines;
        for (const std::string& line : ui.journal) {
            if (line.find("status") != std::string::npos || line.find("HUD") != std::string::npos) {
                lines.push_back(line);
            }
        }
        return lines;
    }();
    EXPECT_EQ(feedback, (std::vector<std::string>{"show status " + retrying, "show HUD " + retrying,
                                                  "hide status", "hide HUD"}));
    // The login went on once init ended: without a stored user, to the login screens.
    EXPECT_TRUE(ui.contains("screen " + std::to_string(screenTypeNumber(ScreenType::loginHome))))
        << ::testing::PrintToString(ui.journal);
    EXPECT_EQ(initsReceived(), 3u);
}

TEST_F(InitControllerIntegrationTest, ALoginBeforeInitFailsWaitsUnderTheHUDThatThenSaysWhy) {
    // Every host failing makes a failed round, which the API client keeps to itself.
    harness->watchNetwork();
    // The harness has one host, so a single failure is already a full round.
    server.queueFault(initPath(), {{"kind", "status"}, {"status", 503}}, 1);
    harness->manager().login();
    EXPECT_TRUE(ui.contains("show HUD"));
    init().requestSDKInit();
    const std::string retrying = SDKConfig::shared().dialogTexts().initRetryingText.value_or("");
    // Waits on retrying() because the init state does not tell: the API client repeats the round
    // itself, and the state stays running throughout, as the next check shows.
    ASSERT_TRUE(loop.runUntil([&] { return init().retrying(); }));
    EXPECT_EQ(SDKConfig::shared().initState(), InitState::running);
    EXPECT_TRUE(ui.contains("show status " + retrying));
    EXPECT_TRUE(ui.contains("show HUD " + retrying));
    // The next round starts only after this delay on the test clock. The queued fault is used up
    // by then, so the round succeeds and both messages go away.
    loop.advance(APIClient::kFirstInitRoundDelay);
    ASSERT_TRUE(runUntilInitState(InitState::done));
    loop.runUntilIdle();
    EXPECT_FALSE(init().retrying());
    EXPECT_TRUE(ui.contains("hide status"));
    EXPECT_TRUE(ui.contains("hide HUD"));
    EXPECT_TRUE(ui.contains("screen " + std::to_string(screenTypeNumber(ScreenType::loginHome))))
        << ::testing::PrintToString(ui.journal);
}

// A resource bundle whose files the test writes.
struct BrokenBundle {
    // An empty map leaves an empty folder, which is how the case without a main file is made.
    explicit BrokenBundle(const std::map<std::string, std::string>& files) {
        for (const auto& [name, text] : files) {
            std::ofstream(folder.path() / name) << text;
        }
    }
    // Has to stay above the loader, since members are initialised in order and the loader takes
    // this path. The files are written later still, in the constructor's body, so the bundle is
    // complete before an SDKConfig is built on it.
    testsupport::TempDir folder;
    BundleResourceLoader loader{folder.path(), [] { return std::vector<std::string>{"en"}; }};
};

TEST_F(InitControllerIntegrationTest, AConfigurationThatCannotBeReadTurnsTheSDKOffAndSaysWhy) {
    harness->watchNetwork();
    // The working configuration with the texts file renamed, so that reading gets past the main
    // file and the fault lies in texts.json alone.
    const std::string goodMain = [] {
        json main = wire();
        main["textsFileName"] = "texts.json";
        return main.dump();
    }();
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;
        std::string file;     // the one the alert names
        std::string problem;  // what it says is wrong with it
    };
    const std::string notJson = "bytes are neither JSON nor key-prefixed XOR JSON";
    const std::vector<Case> cases{
        {"no main file", {}, "sdk-config.json", "the file is missing"},
        {"a broken main file",
         {{"sdk-config.json", R"({"textsFileName": )"}},
         "sdk-config.json",
         notJson},
        {"a main file that is no object",
         {{"sdk-config.json", "[1, 2]"}},
         "sdk-config.json",
         "the file does not hold a JSON object"},
        {"no texts file", {{"sdk-config.json", goodMain}}, "texts.json", "the file is missing"},
        {"a broken texts file",
         {{"sdk-config.json", goodMain}, {"texts.json", R"({"alertTitle": {)"}},
         "texts.json",
         notJson},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrokenBundle bundle(c.files);
        // Each case has its own configuration and controller, which leaves the shared SDKConfig as
        // it was. The journal still belongs to the fixture's UI.
        SDKConfig config(&bundle.loader);
        ManagerServices services(config);
        InitController controller(config, harness->api(), services, [] {});
        ui.journal.clear();
        // The device information is reported ready at once, so a missing report cannot be what
        // holds the request back.
        controller.start(harness->monitor(), [](std::function<void()> done) { done(); });
        letTimePass();

        EXPECT_TRUE(config.sdkDisabled());
        EXPECT_EQ(config.initState(), InitState::idle);
        ASSERT_EQ(ui.journal.size(), 1u) << ::testing::PrintToString(ui.journal);
        const std::string alert = ui.journal[0];
        EXPECT_EQ(alert.rfind(
                      std::string("alert ") + InitController::kConfigurationProblemTitle + ": ", 0),
                  0u)
            << alert;
        // The alert gives the full path of the file followed by a colon, so for a texts problem it
        // has to name texts.json and not the main file.
        EXPECT_NE(alert.find((bundle.folder.path() / c.file).string() + ": "), std::string::npos)
            << alert;
        EXPECT_NE(alert.find(c.problem), std::string::npos) << alert;
        // The journal line ends with the buttons, and [OK] as its last four characters means that
        // no retry button follows.
        EXPECT_EQ(alert.substr(alert.size() - 4), "[OK]") << alert;

        // Asked again while the alert is open, nothing more; once it is closed, the same again.
        controller.showConfigurationProblem();
        EXPECT_EQ(ui.journal, (std::vector<std::string>{alert}));
        ui.alerts->tap(0);
        controller.showConfigurationProblem();
        EXPECT_EQ(ui.journal, (std::vector<std::string>{alert, alert}));
        ui.alerts->tap(0);
    }
    // Covers all five cases together, as the server's record is not cleared between them.
    EXPECT_EQ(initsReceived(), 0u);
}

}  // namespace
}  // namespace sdk
