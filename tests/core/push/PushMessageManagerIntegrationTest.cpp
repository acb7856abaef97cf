/*
 * Runs a push manager against a live MQTT broker and the test login server, and judges it by its
 * effects. The fixture starts the broker first, hands its port to the server and serves connection
 * data; a test then makes a manager, fetches, waits for the subscriptions and publishes through
 * the server's control API. Results come back in the UI journal, the broker's log, the requests
 * the server received and the captured error lines. These grow during a test, so a count is often
 * taken before an action and compared after it. Reconnect and fetch delays are stepped with
 * loop.advance() instead of being waited for.
 */
#include "core/push/PushMessageManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/interfaces/MarqueePresenter.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/device/Application.h"
#include "platform/store/ReviewPrompt.h"
#include "tests/core/LoginServerFixture.h"
#include "tests/support/MosquittoBroker.h"
#include "tests/support/RecordingLogDestination.h"
#include "tests/support/SharedBundle.h"
#include "tests/support/TempDir.h"

namespace sdk::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using platform::MqttSessionState;

// Turns a marquee into one journal line, so that deliver() can wait for it as for the other
// effects. The journal is held by reference and has to stay valid as long as messages can arrive.
struct RecordingMarquee : MarqueePresenter {
    explicit RecordingMarquee(Journal& journal) : journal(journal) {}
    void showMarqueeMessage(const PushMessageModel& message, LinkHandler onTapLink) override {
        // Text "t" with a repeat count of 20 gives "marquee t x20"; a message without text still
        // gives a line that starts with "marquee", which is what the tests for unwanted marquees
        // look for.
        journal.push_back("marquee " + message.text.value_or("") + " x" +
                          std::to_string(message.repeatCount));
        tapLink = std::move(onTapLink);
        last = message;
    }
    Journal& journal;
    LinkHandler tapLink;
    PushMessageModel last;
};

// Tests call makePush() and then connect(); SetUp() leaves the creation of the manager to them, so
// that they can first change the served connection data or choose other session limits.
class PushMessageManagerIntegrationTest : public LoginServerFixture {
  protected:
    void SetUp() override {
        // The two accounts have separate topic trees. The filter push/alice/# does not cover
        // push/bob/secret, and AnotherClientsTopicIsNotRead depends on that.
        broker.addUser("alice", "alice-secret", {"push/alice/#"});
        broker.addUser("bob", "bob-secret", {"push/bob/#"});
        broker.start();
        // The port is taken from the running broker, so broker.start() has to come first, and the
        // arguments have to be in place before the base SetUp() runs.
        server.addArguments({"--mqtt-host", "127.0.0.1", "--mqtt-port",
                             std::to_string(broker.port()), "--mqtt-user",
                             testsupport::MosquittoBroker::kPublisher, "--mqtt-password",
                             testsupport::MosquittoBroker::publisherPassword()});
        LoginServerFixture::SetUp();
        startManager(false);
        // A fatal assertion inside a called function ends that function alone. Without this check
        // the set-up would go on after a failed start.
        ASSERT_FALSE(HasFatalFailure()) << server.log();
        SDKLogger::shared().addDestination(log);
        MarqueePresenter::install(marquee);
        // The default data for a fetch. A test that needs other data calls serveConnection() again
        // before it fetches.
        serveConnection(aliceConnection());
    }
    void TearDown() override {
        // The manager was built over the harness's API client and its callbacks write to the
        // journal, so it is destroyed before the base class takes its parts down.
        push.reset();
        SDKLogger::shared().removeDestination(log);
        LoginServerFixture::TearDown();
    }

    // One topic of each kind, with different QoS values: push/alice/all stays subscribed in the
    // background, push/alice/game is dropped there. The two topics are also the default count that
    // connect() waits for.
    json aliceConnection() const {
        // Host and port are the broker the server was started with.
        return {{field("user"), "alice"},
                {field("password"), "alice-secret"},
                {field("clientId"), "alice-device"},
                {field("keepalive"), 30},
                {field("topics"),
                 json::array({topic("push/alice/all", 1, key("pushOtherKind")),
                              topic("push/alice/game", 2, key("pushForegroundKind"))})}};
    }
    // Looks up the JSON key for a connection property in the shared wire map, so the tests name
    // properties and not the keys themselves.
    static std::string field(const char* property) {
        return wire()["pushConnectionInfoKeyMap"][property];
    }
    // The QoS is taken as JSON and not as an int, so that a test can also send a wrong type, such
    // as the string "1".
    static json topic(const std::string& name, json qos, const std::string& kind) {
        return {{key("pushTopicNameKey"), name},
                {key("pushTopicQosKey"), std::move(qos)},
                {key("pushTopicTypeKey"), kind}};
    }
    static std::string messageKey(const char* property) {
        return wire()["pushMessageKeyMap"][property];
    }
    void serveConnection(const json& connection) {
        server.control("POST", "push-connection", connection);
    }

    // A push manager of the test's own over the harness's API client.
    PushMessageManager& makePush(platform::MqttSessionLimits limits = {}) {
        // A second call builds the new manager before the old one is destroyed; a reference
        // returned by an earlier call is dangling from then on.
        push = std::make_unique<PushMessageManager>(SDKConfig::shared(), harness->api(), limits);
        push->setLinkOpener(
            [this](const std::string& url) { ui.journal.push_back("link " + url); });
        // The exit is recorded as a journal line, for example "exit 0", so a quit button can be
        // tapped without ending the test process.
        push->setTerminator(
            [this](int status) { ui.journal.push_back("exit " + std::to_string(status)); });
        push->setReviewRequester([this] { ui.journal.push_back("review prompt"); });
        return *push;
    }
    // Fetched, connected and subscribed to both topics.
    void connect(PushMessageManager& manager, std::size_t subscriptions = 2) {
        // Counted before the fetch, so that grants of an earlier connection do not satisfy the
        // wait: with 2 already logged and 2 subscriptions expected, it ends at 4. Waiting for the
        // connected state alone is too early, since a message published before the grant would be
        // missed.
        const auto before = subacks();
        manager.fetchConnectionInfo();
        ASSERT_TRUE(runUntilState(manager, MqttSessionState::connected)) << broker.log();
        ASSERT_TRUE(loop.runUntil([&] { return subacks() >= before + subscriptions; }))
            << broker.log();
    }
    std::size_t subacks() const { return broker.logCount("Sending SUBACK to alice-device"); }
    bool runUntilState(const PushMessageManager& manager, MqttSessionState state) {
        // There is no session until a fetch has brought usable data, so the pointer is tested
        // before the state.
        return loop.runUntil(
            [&] { return manager.session() && manager.session()->state() == state; });
    }
    // The count covers the broker's log so far, earlier connections included. To wait for a
    // repeated line, pass the total: 2 for the second subscription to the same topic.
    bool runUntilBrokerLogHas(const std::string& text, std::size_t count = 1) {
        return loop.runUntil([&] { return broker.logCount(text) >= count; });
    }
    // Counts what reached the server. A fetch made while the server is stopped does not show up
    // here, and tests then count the "not fetched" error lines.
    std::size_t fetches() const {
        return server.received(serverPath("pushConnectionInfoPath")).size();
    }
    // Publishes and runs the loop until the journal has grown by the count.
    void deliver(const std::string& topicName, const json& message, std::size_t lines = 1) {
        deliverRaw(topicName, message.dump(), lines);
    }
    // Through the server's control API, as the publisher sends pushes.
    void publish(const std::string& topicName, const json& message) {
        server.control("POST", "push", {{"topic", topicName}, {"message", message}});
    }
    // The payload travels as plain text, so bodies that are not JSON or are too large can be sent
    // as well.
    void publishRaw(const std::string& topicName, const std::string& payload) {
        server.control("POST", "push", {{"topic", topicName}, {"payload", payload}});
    }
    void deliverRaw(const std::string& topicName, const std::string& payload,
                    std::size_t lines = 1) {
        // Taken before publishing, so that a line which arrives quickly still counts as growth.
        // The wait accepts more lines than asked for, and a failed assertion returns from this
        // helper only; callers therefore check the last journal line themselves.
        const auto before = ui.journal.size();
        publishRaw(topicName, payload);
        ASSERT_TRUE(loop.runUntil([&] { return ui.journal.size() >= before + lines; }, 5s))
            << payload;
    }
    // A marker message whose arrival shows that everything published before it was handled.
    void deliverMarker() {
        // Uses the topic that stays subscribed in the background, so the marker works there too.
        // It adds one "review prompt" line itself, which tests comparing journal sizes have to
        // count.
        deliver("push/alice/all", {{key("pushMessageTypeKey"), key("pushTypeStoreReview")}});
    }
    std::vector<std::string> errorLines() { return log->messagesAt(LogLevels::kError); }
    // Searches the error lines recorded since SetUp(). Where the same text can occur more than
    // once in a test, compare with a count taken beforehand.
    std::size_t errorLinesWith(const std::string& part) {
        const auto lines = errorLines();
        return static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.end(),
                          [&](const auto& l) { return l.find(part) != std::string::npos; }));
    }

    testsupport::MosquittoBroker broker;
    std::shared_ptr<testsupport::RecordingLogDestination> log =
        LogDestination::make<testsupport::RecordingLogDestination>();
    std::shared_ptr<RecordingMarquee> marquee = std::make_shared<RecordingMarquee>(ui.journal);
    std::unique_ptr<PushMessageManager> push;
};

TEST_F(PushMessageManagerIntegrationTest, BrokerSeesTheServersClientIdCredentialsKeepAliveAndQos) {
    auto& manager = makePush();
    connect(manager);
    const std::string log = broker.log();
    // The k30 and the user name come from aliceConnection(). The two lines below it in the log
    // name client, QoS and topic, so 1 and 2 must match the QoS served for each topic.
    EXPECT_NE(log.find("as alice-device (p2, c1, k30, u'alice')"), std::string::npos) << log;
    EXPECT_TRUE(runUntilBrokerLogHas("alice-device 1 push/alice/all")) << log;
    EXPECT_TRUE(runUntilBrokerLogHas("alice-device 2 push/alice/game")) << log;
    // Connecting and subscribing to both topics costs a single request for the connection data.
    EXPECT_EQ(fetches(), 1u);
}

TEST_F(PushMessageManagerIntegrationTest, BackgroundLeavesOutTheForegroundTopicsUntilActive) {
    auto& manager = makePush();
    connect(manager);
    auto& center = platform::NotificationCenter::shared();
    center.post(platform::Application::willResignActiveNotification);
    // The message below may be published only after the broker has seen the unsubscribe; sent
    // earlier, it could still be delivered and fail the test.
    ASSERT_TRUE(runUntilBrokerLogHas("Received UNSUBSCRIBE from alice-device")) << broker.log();
    // In the background only the other kind still arrives.
    publishRaw("push/alice/game", json{{key("pushMessageTypeKey"), key("pushTypeAlert")},
                                       {messageKey("text"), "hidden"}}
                                      .dump());
    deliverMarker();
    EXPECT_EQ(ui.journal.back(), "review prompt");
    // The whole journal is searched, since a wrongly delivered alert would stand before the
    // marker's line. rfind with position 0 tests whether the line starts with the text.
    EXPECT_FALSE(std::any_of(ui.journal.begin(), ui.journal.end(),
                             [](const auto& line) { return line.rfind("alert", 0) == 0; }));

    const auto before = subacks();
    center.post(platform::Application::didBecomeActiveNotification);
    ASSERT_TRUE(loop.runUntil([&] { return subacks() > before; })) << broker.log();
    // The first such line was logged at the connect, so the return to the foreground has to add a
    // second one.
    EXPECT_TRUE(runUntilBrokerLogHas("alice-device 2 push/alice/game", 2)) << broker.log();
}

// The notification is posted while there is no session to change. connect() then waits for two
// grants, which shows that the earlier notification did not leave the foreground topic out.
TEST_F(PushMessageManagerIntegrationTest, SubscriptionChangesWhileNotConnectedDoNothing) {
    auto& manager = makePush();
    platform::NotificationCenter::shared().post(
        platform::Application::willResignActiveNotification);
    EXPECT_EQ(manager.session(), nullptr);
    connect(manager);
    // Connected after the change: all topics, as at every connect.
    EXPECT_TRUE(runUntilBrokerLogHas("alice-device 2 push/alice/game")) << broker.log();
}

TEST_F(PushMessageManagerIntegrationTest, EveryMessageTypeReachesItsAction) {
    auto& manager = makePush();
    connect(manager);
    const std::string type = key("pushMessageTypeKey");
    // The badge and the popup are built ahead of the table because their expected lines contain
    // the dump of the whole message: the receiver of these types gets the complete JSON, not
    // single fields.
    const json badge{{type, key("pushTypeBallBadge")}, {"status", "show"}};
    const json popup{{type, key("pushTypeWebPopup")}, {messageKey("url"), "https://p.example/"}};
    struct Case {
        const char* name;
        json message;
        std::string line;
    };
    const std::vector<Case> cases{
        {"badge", badge, "ball badge " + badge.dump()},
        {"marquee",
         {{type, key("pushTypeMarquee")},
          {messageKey("text"), "Hello"},
          {messageKey("repeatCount"), 2}},
         "marquee Hello x2"},
        {"alert",
         {{type, key("pushTypeAlert")},
          {messageKey("title"), "Notice"},
          {messageKey("text"), "Maintenance"},
          {messageKey("buttons"), json::array({{{key("pushAlertButtonTitleKey"), "OK"}}})}},
         "alert Notice: Maintenance [OK]"},
        {"web popup", popup, "screen 6 " + popup.dump()},
        {"link to a page",
         {{type, key("pushTypeOpenLink")},
          {messageKey("action"), key("pushLinkModeWebPage")},
          {messageKey("url"), "https://w.example/"}},
         "screen 3 https://w.example/"},
        {"link of another mode",
         {{type, key("pushTypeOpenLink")},
          {messageKey("action"), "other"},
          {messageKey("url"), "x"}},
         "close top screen"},
        {"store review", {{type, key("pushTypeStoreReview")}}, "review prompt"},
    };
    // Each case produces one journal line, so deliver() returns when it is there and the last line
    // is the one to compare. The subscriptions are shared by the cases; no reconnect happens in
    // between.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        deliver("push/alice/game", c.message);
        EXPECT_EQ(ui.journal.back(), c.line);
    }
    // A type of no entry only writes the log line.
    const auto before = ui.journal.size();
    publishRaw("push/alice/all", json{{type, "unknown"}}.dump());
    deliverMarker();
    // The one new line is the marker's own. A line from the unknown type would make the difference
    // 2.
    EXPECT_EQ(ui.journal.size(), before + 1);
}

TEST_F(PushMessageManagerIntegrationTest, AlertButtonsEndTheAppOpenALinkOrOnlyClose) {
    auto& manager = makePush();
    connect(manager);
    // A null title leaves the title key out of the entry altogether, which produces the button
    // that the alert must skip.
    const auto button = [](json title, const std::string& kind, const std::string& url = {}) {
        json entry{
            {key("pushButtonActionKey"),
             {{key("pushButtonActionTypeKey"), kind}, {key("pushButtonActionURLKey"), url}}}};
        if (!title.is_null()) {
            entry[key("pushAlertButtonTitleKey")] = std::move(title);
        }
        return entry;
    };
    const json alert{{key("pushMessageTypeKey"), key("pushTypeAlert")},
                     {messageKey("title"), "T"},
                     {messageKey("text"), "M"},
                     {messageKey("buttons"),
                      json::array({button("Quit", key("pushExitValue")), button(nullptr, "x"),
                                   button("Open", key("pushLinkButtonValue"), "https://l.example/"),
                                   button("Later", "none")})}};
    struct Case {
        int tap;
        std::string line;  // what the tap adds; empty: nothing
    };
    // A tap index refers to the buttons shown, not to those sent. The untitled second entry is
    // dropped, so tap 1 is "Open" although it is third in the message; 3 and -1 lie outside the
    // three shown.
    for (const Case& c : std::vector<Case>{
             {0, "exit 0"}, {1, "link https://l.example/"}, {2, ""}, {3, ""}, {-1, ""}}) {
        SCOPED_TRACE(c.tap);
        deliver("push/alice/game", alert);
        // The button without a title is left out, with one log line each time.
        const std::string shown = "alert T: M [Quit|Open|Later]";
        ASSERT_EQ(ui.journal.back(), shown);
        ui.alerts->tap(c.tap);
        // When a tap adds nothing, the last line is still the one the alert wrote when it
        // appeared.
        EXPECT_EQ(ui.journal.back(), c.line.empty() ? shown : c.line);
    }
    // The alert is delivered five times and each delivery logs its untitled button once; the two
    // taps outside the list, 3 and -1, give the other two lines.
    EXPECT_EQ(errorLinesWith("without a title"), 5u);
    EXPECT_EQ(errorLinesWith("has no button"), 2u);
}

// A positive delay leads to one new fetch when it has passed; zero and negative delays leave the
// session closed until somebody fetches. Each case ends connected, as the next one needs the
// subscription to receive its message.
TEST_F(PushMessageManagerIntegrationTest, DisconnectMessageFetchesAgainAfterItsDelay) {
    auto& manager = makePush();
    connect(manager);
    const std::string type = key("pushMessageTypeKey");
    struct Case {
        long delay;
        bool fetchesAgain;
    };
    for (const Case& c : std::vector<Case>{{0, false}, {-2, false}, {3, true}}) {
        SCOPED_TRACE(c.delay);
        const auto fetched = fetches();
        publishRaw("push/alice/game",
                   json{{type, key("pushTypeDisconnect")}, {messageKey("reconnectDelay"), c.delay}}
                       .dump());
        // The disconnect has to be handled before the clock is moved, because the delay starts
        // with the message.
        ASSERT_TRUE(runUntilState(manager, MqttSessionState::closed));
        // 2999 ms and then 1 ms bracket the 3 s delay: no fetch may have arrived just before it,
        // and one must follow when it is reached.
        loop.advance(2999ms);
        loop.runUntilIdle();
        EXPECT_EQ(fetches(), fetched);
        loop.advance(1ms);
        if (c.fetchesAgain) {
            ASSERT_TRUE(loop.runUntil([&] { return fetches() == fetched + 1; }));
            ASSERT_TRUE(runUntilState(manager, MqttSessionState::connected)) << broker.log();
        } else {
            // A further minute shows that the fetch is left out and not merely late.
            loop.advance(60s);
            loop.runUntilIdle();
            EXPECT_EQ(fetches(), fetched);
            EXPECT_EQ(manager.session()->state(), MqttSessionState::closed);
            manager.fetchConnectionInfo();
            ASSERT_TRUE(runUntilState(manager, MqttSessionState::connected)) << broker.log();
        }
    }
}

TEST_F(PushMessageManagerIntegrationTest, BrokerRestartReconnectsWithOneFetchPerAttempt) {
    auto& manager = makePush();
    connect(manager);
    // Losing the broker puts the session in the error state, from which it tries again by itself;
    // a disconnect message leads to the closed state instead.
    broker.kill();
    ASSERT_TRUE(runUntilState(manager, MqttSessionState::error));
    // The session's delays double: 1 s, 2 s, 4 s; each attempt fetches the data once before it.
    const auto fetched = fetches();
    std::size_t attempts = 0;
    for (const auto delay : {1000ms, 2000ms, 4000ms}) {
        // Stops 1 ms short of the delay. In the first round the count is still `fetched` at 999 ms
        // and becomes `fetched` + 1 at 1000 ms.
        loop.advance(delay - 1ms);
        loop.runUntilIdle();
        EXPECT_EQ(fetches(), fetched + attempts) << "no attempt before its delay";
        loop.advance(1ms);
        ++attempts;
        // The reply has to be in as well, since the attempt to connect follows the fetch. With the
        // broker down that attempt fails, and the next, doubled delay begins.
        ASSERT_TRUE(loop.runUntil(
            [&] { return fetches() == fetched + attempts && !manager.isFetching(); }));
        ASSERT_TRUE(runUntilState(manager, MqttSessionState::error));
    }
    // With the server down as well, the attempts go on at the same pace, one failed fetch each.
    server.stop();
    // A stopped server records no requests, so from here the attempts are counted by their error
    // lines: one at 8 s and one at 16 s.
    const auto failures = errorLinesWith("not fetched");
    for (const auto delay : {8000ms, 16000ms}) {
        loop.advance(delay);
        ASSERT_TRUE(loop.runUntil([&] { return !manager.isFetching(); }));
        ASSERT_TRUE(runUntilState(manager, MqttSessionState::error));
    }
    EXPECT_EQ(errorLinesWith("not fetched"), failures + 2);
    // The broker back while the server is still down: the session connects with the data it
    // holds.
    broker.start();
    const auto before = subacks();
    // The next step of the doubling after 16 s. Both subscriptions must be granted again, although
    // this attempt cannot fetch.
    loop.advance(32000ms);
    ASSERT_TRUE(runUntilState(manager, MqttSessionState::connected)) << broker.log();
    EXPECT_TRUE(loop.runUntil([&] { return subacks() >= before + 2; })) << broker.log();
}

TEST_F(PushMessageManagerIntegrationTest, PayloadOverTheSizeCapIsDropped) {
    platform::MqttSessionLimits limits;
    // The alert's text alone has 2000 characters, well over this cap, while the marker stays far
    // below it.
    limits.maxBytes = 1024;
    auto& manager = makePush(limits);
    connect(manager);
    publishRaw("push/alice/game", json{{key("pushMessageTypeKey"), key("pushTypeAlert")},
                                       {messageKey("text"), std::string(2000, 'x')}}
                                      .dump());
    deliverMarker();
    EXPECT_EQ(ui.journal.back(), "review prompt");
    EXPECT_FALSE(std::any_of(ui.journal.begin(), ui.journal.end(),
                             [](const auto& line) { return line.rfind("alert", 0) == 0; }));
    // The cap is reported once, and the marker sent afterwards still arrives, so an oversized
    // message does not cost the connection its later ones.
    EXPECT_EQ(errorLinesWith("Push session:"), 1u);
}

TEST_F(PushMessageManagerIntegrationTest, AnotherClientsTopicIsNotRead) {
    auto connection = aliceConnection();
    connection[field("topics")].push_back(topic("push/bob/secret", 1, key("pushOtherKind")));
    serveConnection(connection);
    auto& manager = makePush();
    // The broker answers the subscription to bob's topic too, so three grants are awaited. What
    // keeps the message away is the access rule of alice's account, not a missing subscription.
    connect(manager, 3);
    publishRaw("push/bob/secret", json{{key("pushMessageTypeKey"), key("pushTypeMarquee")}}.dump());
    deliverMarker();
    EXPECT_EQ(ui.journal.back(), "review prompt");
    EXPECT_FALSE(std::any_of(ui.journal.begin(), ui.journal.end(),
                             [](const auto& line) { return line.rfind("marquee", 0) == 0; }));
}

TEST_F(PushMessageManagerIntegrationTest, BadPayloadsAreIgnoredWithOneLogLineEach) {
    auto& manager = makePush();
    connect(manager);
    struct Case {
        std::string payload;
        std::string logged;
    };
    // The 300 nested arrays are well-formed JSON, yet they are expected to be refused like broken
    // text: the nesting depth alone is enough. The last two cases parse, but their top level is
    // not an object.
    const std::vector<Case> cases{
        {"not json", "not JSON"},
        {std::string(300, '[') + std::string(300, ']'), "not JSON"},
        {"[1,2]", "not a JSON object"},
        {"\"text\"", "not a JSON object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.payload.substr(0, 20));
        const auto before = errorLinesWith(c.logged);
        publishRaw("push/alice/game", c.payload);
        deliverMarker();
        EXPECT_EQ(errorLinesWith(c.logged), before + 1);
    }
    // A repeat count above the cap is cut to it.
    const long cap = 20;
    // The marquee is still shown, with 20 repeats in place of 5000, and the cut is logged once.
    deliver("push/alice/game", {{key("pushMessageTypeKey"), key("pushTypeMarquee")},
                                {messageKey("text"), "t"},
                                {messageKey("repeatCount"), 5000}});
    EXPECT_EQ(ui.journal.back(), "marquee t x" + std::to_string(cap));
    EXPECT_EQ(errorLinesWith("above the cap"), 1u);
}

TEST_F(PushMessageManagerIntegrationTest, BadConnectionDataIsLoggedAndLeftOut) {
    struct Case {
        json port;
        bool connects;
    };
    // The rejected ports are text, both sides of the range, an empty string and a number with
    // trailing text. The last one shows that a valid prefix such as 12 is not accepted.
    for (const Case& c : std::vector<Case>{
             {"abc", false}, {"0", false}, {"70000", false}, {"", false}, {"12x", false}}) {
        SCOPED_TRACE(c.port.dump());
        auto connection = aliceConnection();
        connection[field("port")] = c.port;
        serveConnection(connection);
        auto& manager = makePush();
        const auto before = errorLinesWith("not a number in 1..65535");
        manager.fetchConnectionInfo();
        // Waits for the end of the fetch and not for a session state, because with an unusable
        // port no session is created.
        ASSERT_TRUE(loop.runUntil([&] { return !manager.isFetching(); }));
        EXPECT_EQ(manager.session(), nullptr);
        EXPECT_EQ(errorLinesWith("not a number in 1..65535"), before + 1);
    }
    // A keep-alive out of range connects with 60; bad topics are left out, the rest kept.
    auto connection = aliceConnection();
    connection[field("port")] = std::to_string(broker.port());
    connection[field("keepalive")] = 2;
    // Four entries are refused: an empty name, a QoS of 3, a QoS given as a string and a missing
    // name. The fifth is valid, hence the single grant awaited below and the four "Push topic
    // ignored" lines.
    connection[field("topics")] = json::array(
        {topic("", 1, "k"), topic("push/alice/q", 3, "k"), topic("push/alice/s", "1", "k"),
         json{{key("pushTopicQosKey"), 1}}, topic("push/alice/all", 0, "k")});
    serveConnection(connection);
    auto& manager = makePush();
    connect(manager, 1);
    EXPECT_NE(broker.log().find("as alice-device (p2, c1, k60, u'alice')"), std::string::npos);
    EXPECT_TRUE(runUntilBrokerLogHas("alice-device 0 push/alice/all")) << broker.log();
    EXPECT_EQ(errorLinesWith("Push topic ignored"), 4u);
    EXPECT_EQ(errorLinesWith("keep-alive 2"), 1u);
}

TEST_F(PushMessageManagerIntegrationTest, ServerActionStartsThePushAndLogoutStopsIt) {
    // The manager owned by the SDK is used here, not one from makePush(), since starting by a
    // server action and stopping by logout go through the SDK manager.
    auto& sdkPush = manager().push();
    manager().actionHandler().startPush(NoticeModel{});
    ASSERT_TRUE(runUntilState(sdkPush, MqttSessionState::connected)) << broker.log();
    // A disconnect message schedules a fetch; logout cancels it and stays disconnected.
    publishRaw("push/alice/game", json{{key("pushMessageTypeKey"), key("pushTypeDisconnect")},
                                       {messageKey("reconnectDelay"), 3}}
                                      .dump());
    ASSERT_TRUE(runUntilState(sdkPush, MqttSessionState::closed));
    sdkPush.fetchConnectionInfo();
    ASSERT_TRUE(runUntilState(sdkPush, MqttSessionState::connected));
    const auto fetched = fetches();
    manager().logout();
    // Checked without running the loop in between: logout() has to close the session before it
    // returns.
    EXPECT_EQ(sdkPush.session()->state(), MqttSessionState::closed);
    // Far beyond the 3 s of the disconnect message, so a fetch that was still scheduled would show
    // in the count.
    loop.advance(120s);
    loop.runUntilIdle();
    EXPECT_EQ(fetches(), fetched);
    EXPECT_EQ(sdkPush.session()->state(), MqttSessionState::closed);
}

TEST_F(PushMessageManagerIntegrationTest, ReviewMessagesShowTheRatingSheetOncePerInterval) {
    testsupport::TempDir folder;
    // The prompt reads this variable through its clock callback, so adding to it moves the
    // prompt's time without waiting.
    auto now = platform::store::WallClock::now();
    platform::store::ReviewPrompt prompt(folder.path() / "review.json", std::chrono::hours(24),
                                         [&now] { return now; });
    int sheets = 0;
    // Answers the sheet at once, so that no sheet is left open when the next request comes.
    prompt.setPresenter([&sheets](platform::store::ReviewPrompt::Done done) {
        ++sheets;
        done(5);
    });
    auto& manager = makePush();
    // The journal line is written whether or not a sheet appears. deliver() needs a line for each
    // message, also for the second one, which the interval suppresses.
    manager.setReviewRequester([&] {
        prompt.requestReview();
        ui.journal.push_back("review requested");
    });
    connect(manager);
    const json review{{key("pushMessageTypeKey"), key("pushTypeStoreReview")}};
    deliver("push/alice/game", review);
    deliver("push/alice/game", review);
    EXPECT_EQ(sheets, 1);
    // 25 hours exceed the 24-hour interval, so the third message shows the second sheet.
    now += std::chrono::hours(25);
    deliver("push/alice/game", review);
    EXPECT_EQ(sheets, 2);
}

}  // namespace
}  // namespace sdk::testing
