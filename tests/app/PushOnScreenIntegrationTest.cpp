// Push messages sent through publisher-server's control API, through a real broker, to the
// SDK's own ball, marquee and alert on the headless screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/SDKInterfaceBridge.h"
#include "core/push/PushMessageManager.h"
#include "platform/ui/Button.h"
#include "tests/core/ManagerHarness.h"
#include "tests/support/MosquittoBroker.h"
#include "tests/support/PublisherServerProcess.h"
#include "tests/support/WireConfig.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ThemeFactory.h"
#include "ui/ball/FloatingBallView.h"
#include "ui/marquee/PushMarqueePresenter.h"
#include "ui/marquee/PushMarqueeView.h"

namespace sdk {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testsupport::MosquittoBroker;
using testsupport::WireConfig;

std::string key(const char* entry) {
    return WireConfig::text(entry);
}
// The JSON value converts to std::string on return, so the property has to name a text entry of
// the map.
std::string messageKey(const char* property) {
    return WireConfig::file()["pushMessageKeyMap"][property];
}
std::string connectionKey(const char* property) {
    return WireConfig::file()["pushConnectionInfoKeyMap"][property];
}

// The order of SetUp matters: the broker runs first because the server is started with its port,
// the server's connection answer is set before the SDK asks for it, and a test starts only once
// the subscription is in place.
class PushOnScreenIntegrationTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        // The # wildcard covers push/alice/all, the topic subscribed to below and used by
        // publish().
        broker.addUser("alice", "alice-secret", {"push/alice/#"});
        broker.start();
        // The server logs in to the broker as the publisher, apart from alice, who is the SDK's
        // side of the connection.
        server.addArguments({"--mqtt-port", std::to_string(broker.port()), "--mqtt-user",
                             MosquittoBroker::kPublisher, "--mqtt-password",
                             MosquittoBroker::publisherPassword()});
        server.start();
        server.control(
            "POST", "push-connection",
            {{connectionKey("user"), "alice"},
             {connectionKey("password"), "alice-secret"},
             {connectionKey("clientId"), "alice-screen"},
             {connectionKey("topics"), json::array({{{key("pushTopicNameKey"), "push/alice/all"},
                                                     {key("pushTopicQosKey"), 1},
                                                     {key("pushTopicTypeKey"), "any"}}})}});
        harness = std::make_unique<testing::ManagerHarness>(std::vector{server.baseUrl()});
        harness->watchNetwork();
        harness->manager().initController().requestSDKInit();
        ASSERT_TRUE(
            loop.runUntil([] { return SDKConfig::shared().initState() == InitState::done; }));
        SDKInterfaceBridge::install();
        push = std::make_unique<PushMessageManager>(SDKConfig::shared(), harness->api());
        push->fetchConnectionInfo();
        // session() can be null until the connection answer has arrived, so it is tested before
        // its state is read.
        ASSERT_TRUE(loop.runUntil([&] {
            return push->session() &&
                   push->session()->state() == platform::MqttSessionState::connected;
        }));
        // Connected does not yet mean subscribed: a message published before the broker has
        // handled the subscription could miss this client. The broker's log shows when that is
        // done, under the client id given above.
        ASSERT_TRUE(loop.runUntil([&] {
            return broker.log().find("Sending SUBACK to alice-screen") != std::string::npos;
        }));
    }
    void TearDown() override {
        // Goes first, so that no further message reaches the ball while it is being reset. The
        // ball is shared by the whole process, so its badge is emptied as well as hidden.
        push.reset();
        FloatingBallView::shared()->hide();
        FloatingBallView::shared()->setBadgeInfo(json());
        // Gives a marquee or animation still under way the time to run out before the harness
        // goes.
        driver.advance(60s);
        harness.reset();
    }
    // Returns before the message has made its way through the broker to the SDK, so callers wait
    // for its effect on the screen.
    void publish(const json& message) {
        server.control("POST", "push", {{"topic", "push/alice/all"}, {"message", message}});
    }

    platform::MainLoop& loop = platform::MainLoop::shared();
    MosquittoBroker broker;
    testsupport::PublisherServerProcess server;
    std::unique_ptr<testing::ManagerHarness> harness;
    // Declared after the harness it is built from, and so destroyed before it.
    std::unique_ptr<PushMessageManager> push;
};

TEST_F(PushOnScreenIntegrationTest, BadgeMarqueeAndAlertReachTheScreen) {
    auto& ball = *FloatingBallView::shared();
    ball.show([](const std::string&) {});
    driver.advance(400ms);
    // The badge's key and value come from the theme's style, unlike the other message keys, which
    // come from the wire configuration.
    publish({{key("pushMessageTypeKey"), key("pushTypeBallBadge")},
             {*ThemeFactory::style().badgeStatusKey, *ThemeFactory::style().badgeShowStatus}});
    ASSERT_TRUE(loop.runUntil([&] { return ball.isBadgeVisible(); }));

    publish({{key("pushMessageTypeKey"), key("pushTypeMarquee")},
             {messageKey("text"), "Double rewards this weekend"},
             {messageKey("repeatCount"), 1},
             {messageKey("scrollDuration"), 5},
             {messageKey("fontSize"), 15},
             {messageKey("textColor"), "#FFFFFF"},
             {messageKey("backgroundColor"), "#000000"},
             {messageKey("backgroundAlpha"), 0.6}});
    // A reference, not a copy: it is taken before the marquee exists, and the wait below sees the
    // list grow through it.
    auto& marquees = PushMarqueePresenter::shared()->marquees();
    ASSERT_TRUE(loop.runUntil([&] { return marquees.size() == 1; }));
    // The marquee sits in the game's own window, so it adds nothing to the SDK's window count
    // checked further down.
    EXPECT_EQ(marquees[0]->superview(), game.window.get());
    driver.advance(1000ms);
    EXPECT_NE(uitest::shownLabel("Double rewards this weekend"), nullptr);

    publish({{key("pushMessageTypeKey"), key("pushTypeAlert")},
             {messageKey("title"), "Notice"},
             {messageKey("text"), "Maintenance tonight"},
             {messageKey("buttons"), json::array({{{key("pushAlertButtonTitleKey"), "Got it"}}})}});
    ASSERT_TRUE(
        loop.runUntil([&] { return uitest::shownLabel("Maintenance tonight") != nullptr; }));
    driver.runUntilIdle();
    // The one window is the alert's, which makes topWindow() the right place to look for its
    // button.
    EXPECT_EQ(UIManager::shared().windowCount(), 1u);
    auto* gotIt = uitest::firstViewOf<platform::ui::Button>(
        *UIManager::shared().topWindow(),
        [](platform::ui::Button& button) { return button.title() == "Got it"; });
    ASSERT_NE(gotIt, nullptr);
    driver.tap(*gotIt);
    driver.advance(500ms);
    EXPECT_EQ(uitest::shownLabel("Maintenance tonight"), nullptr);
}

}  // namespace
}  // namespace sdk
