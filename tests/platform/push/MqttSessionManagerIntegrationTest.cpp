/*
 * Runs an MqttSessionManager against a real Mosquitto broker and checks what the delegate receives
 * and what the broker logs. The fixture starts a broker with two users, and RecordingDelegate
 * stores every callback and can run a hook in it. Sockets are real but the loop's clock is a test
 * clock, so a test first waits for a state, log line or message and then advances the clock to
 * reach a reconnect. Most tests begin with connectAndSubscribe, which returns after the broker has
 * answered the subscriptions, so that messages published afterwards are not missed.
 */
#include "platform/push/MqttSessionManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/MainLoop.h"
#include "tests/support/MosquittoBroker.h"

using namespace std::chrono_literals;
using platform::Error;
using platform::MainLoop;
using platform::MqttConnectionData;
using platform::MqttMessage;
using platform::MqttQos;
using platform::MqttSessionError;
using platform::MqttSessionLimits;
using platform::MqttSessionManager;
using platform::MqttSessionState;
using platform::MqttSubscriptions;
using testsupport::MosquittoBroker;

namespace {

// Keeps copies of what the manager reports, so tests can look at them after the callback, or even
// the manager, has gone. The hooks are optional and are skipped while empty.
class RecordingDelegate : public platform::MqttSessionDelegate {
  public:
    void sessionManagerDidReceiveMessage(MqttSessionManager& manager,
                                         const MqttMessage& message) override {
        // Recorded before the hook runs, so a message counts even when the hook throws or destroys
        // the manager. Nothing may use manager after the hook, as it may be gone by then.
        messages.push_back(message);
        if (onMessage) {
            onMessage(manager, message);
        }
    }
    void sessionManagerWillReconnect(MqttSessionManager& manager) override {
        // Counts reconnects that the manager starts by itself; a connect call from a test does not
        // add to it.
        ++reconnects;
        if (onReconnect) {
            onReconnect(manager);
        }
    }
    void sessionManagerReportedProblem(MqttSessionManager&, const Error& problem) override {
        problems.push_back(problem);
    }

    std::size_t problemsWithCode(long code) const {
        std::size_t count = 0;
        for (const auto& problem : problems) {
            count += problem.code == code ? 1 : 0;
        }
        return count;
    }
    std::vector<std::string> topics() const {
        std::vector<std::string> names;
        for (const auto& message : messages) {
            names.push_back(message.topic);
        }
        return names;
    }

    std::vector<MqttMessage> messages;
    std::vector<Error> problems;
    int reconnects = 0;
    std::function<void(MqttSessionManager&, const MqttMessage&)> onMessage;
    std::function<void(MqttSessionManager&)> onReconnect;
};

// The tests hold their managers in local variables, so a manager is destroyed before TearDown runs
// and before the delegate it points to.
class MqttSessionManagerIntegrationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Real sockets, test time: no reconnect or keep-alive timer fires unless a test says so.
        loop.useTestClock();
        // The last argument lists the topic filters the user may use; alice has no access to bob's
        // topics.
        broker.addUser("alice", "alice-secret", {"push/alice/#"});
        broker.addUser("bob", "bob-secret", {"push/bob/#"});
        broker.start();
    }
    void TearDown() override {
        // Lets work left over from the test finish while the test clock is still in use. The loop
        // is shared by the whole process, so without this and the next line a test could pass
        // tasks or the test clock on to the next one.
        loop.runUntilIdle();
        loop.useRealClock();
    }

    // Gives equal data on every call while the broker keeps its port. Tests rely on this when they
    // connect again with the same data.
    MqttConnectionData alice() const {
        MqttConnectionData data;
        data.host = "127.0.0.1";
        data.port = broker.port();
        data.user = "alice";
        data.password = "alice-secret";
        data.clientId = "alice-device";
        data.keepAlive = 30;
        return data;
    }
    std::unique_ptr<MqttSessionManager> makeManager(MqttSessionLimits limits = {}) {
        auto manager = std::make_unique<MqttSessionManager>(limits);
        // The manager gets a plain pointer; the fixture owns the delegate and outlives the
        // manager.
        manager->setDelegate(&delegate);
        return manager;
    }
    bool runUntilState(const MqttSessionManager& manager, MqttSessionState state) {
        return loop.runUntil([&] { return manager.state() == state; });
    }
    // The count is a total over the whole log, not the number of new lines. A caller waiting for
    // another occurrence must add those already there.
    bool runUntilLogHas(const std::string& text, std::size_t count = 1) {
        return loop.runUntil([&] { return broker.logCount(text) >= count; });
    }
    bool runUntilMessages(std::size_t count) {
        return loop.runUntil([&] { return delegate.messages.size() >= count; });
    }
    // Connected and every valid subscription answered, as the broker's log shows.
    void connectAndSubscribe(MqttSessionManager& manager, const MqttConnectionData& data,
                             const MqttSubscriptions& subscriptions) {
        // The broker logs one such line for each answered subscription. Those already logged are
        // subtracted, so the helper also works for a second connection under the same client id.
        const std::string subscribed = "Sending SUBACK to " + data.clientId;
        const auto before = broker.logCount(subscribed);
        // Set before connecting, so the manager sends them as part of the new session.
        manager.setSubscriptions(subscriptions);
        manager.connect(data);
        ASSERT_TRUE(runUntilState(manager, MqttSessionState::connected)) << broker.log();
        // Uses the manager's own list, not the argument, because invalid filters are dropped from
        // it: with three given and one valid, one answer is awaited. A failed ASSERT leaves only
        // this helper, which must return void for it; the test body goes on.
        ASSERT_TRUE(runUntilLogHas(subscribed, before + manager.subscriptions().size()))
            << broker.log();
    }

    MainLoop& loop = MainLoop::shared();
    MosquittoBroker broker;
    RecordingDelegate delegate;
};

TEST_F(MqttSessionManagerIntegrationTest, BrokerSeesTheClientIdCredentialsKeepAliveAndQos) {
    auto manager = makeManager();
    connectAndSubscribe(
        *manager, alice(),
        {{"push/alice/all", MqttQos::atLeastOnce}, {"push/alice/game", MqttQos::exactlyOnce}});
    const std::string log = broker.log();
    // p2: MQTT 3.1.1; c1: clean session; k30: the keep-alive given; u: the user name.
    EXPECT_NE(log.find("as alice-device (p2, c1, k30, u'alice')"), std::string::npos) << log;
    // The broker's line gives client id, QoS and topic filter, in that order.
    EXPECT_TRUE(runUntilLogHas("alice-device 1 push/alice/all")) << broker.log();
    EXPECT_TRUE(runUntilLogHas("alice-device 2 push/alice/game")) << broker.log();
    EXPECT_FALSE(manager->lastError().has_value());
    EXPECT_TRUE(delegate.problems.empty());
}

TEST_F(MqttSessionManagerIntegrationTest, KeepAliveOutsideTheProtocolRangeConnectsWithSixty) {
    for (const int keepAlive : {0, 4, 70000}) {
        auto manager = makeManager();
        auto data = alice();
        data.keepAlive = keepAlive;
        // A client id of its own for each round, such as alice-k4; otherwise the log line of the
        // first round would satisfy the later ones.
        data.clientId = "alice-k" + std::to_string(keepAlive);
        manager->connect(data);
        ASSERT_TRUE(runUntilState(*manager, MqttSessionState::connected)) << broker.log();
        EXPECT_TRUE(runUntilLogHas("as " + data.clientId + " (p2, c1, k60, u'alice')"))
            << broker.log();
    }
}

TEST_F(MqttSessionManagerIntegrationTest, KeepAlivePingsTheBrokerOnTheMainLoop) {
    // libmosquitto keeps time by the real clock; the shortest keep-alive lets this take seconds.
    loop.useRealClock();
    auto manager = makeManager();
    auto data = alice();
    data.keepAlive = MqttConnectionData::kMinKeepAlive;
    manager->connect(data);
    ASSERT_TRUE(runUntilState(*manager, MqttSessionState::connected)) << broker.log();
    // The ping is due only after a keep-alive interval of real seconds has passed, so this wait
    // gets an explicit limit of 30 s.
    EXPECT_TRUE(loop.runUntil(
        [&] { return broker.logCount("Sending PINGRESP to alice-device") >= 1; }, 30s))
        << broker.log();
    EXPECT_EQ(manager->state(), MqttSessionState::connected);
}

// A refused login puts the session in the error state but does not end it: the manager tries again
// after the usual delay.
TEST_F(MqttSessionManagerIntegrationTest, WrongPasswordIsRefusedAndRetriedLater) {
    auto manager = makeManager();
    auto data = alice();
    data.password = "wrong";
    manager->connect(data);
    ASSERT_TRUE(runUntilState(*manager, MqttSessionState::error)) << broker.log();
    ASSERT_TRUE(manager->lastError().has_value());
    EXPECT_EQ(manager->lastError()->domain, MqttSessionError::domain);
    EXPECT_EQ(manager->lastError()->code, MqttSessionError::refused);
    // The failure reaches the delegate once, besides being kept in lastError.
    EXPECT_EQ(delegate.problemsWithCode(MqttSessionError::refused), 1u);

    // The server gives the right password at the reconnect.
    delegate.onReconnect = [this](MqttSessionManager& session) { session.connect(alice()); };
    // The first retry is due after 1 s. The hook runs just before it, and the data it passes to
    // connect is used in place of the wrong password.
    loop.advance(1s);
    EXPECT_EQ(delegate.reconnects, 1);
    ASSERT_TRUE(runUntilState(*manager, MqttSessionState::connected)) << broker.log();
    // A successful connection clears the earlier error.
    EXPECT_FALSE(manager->lastError().has_value());
}

TEST_F(MqttSessionManagerIntegrationTest, HostNameIsLookedUpAndItsAddressesTried) {
    auto manager = makeManager();
    auto data = alice();
    data.host = "localhost";
    manager->connect(data);
    // The lookup answers from the loop, so connect returns while the session is still connecting.
    EXPECT_EQ(manager->state(), MqttSessionState::connecting);
    EXPECT_TRUE(runUntilState(*manager, MqttSessionState::connected)) << broker.log();
}

TEST_F(MqttSessionManagerIntegrationTest, UnknownHostFailsAndIsRetriedLater) {
    auto manager = makeManager();
    auto data = alice();
    data.host = "no-such-host.invalid";  // a name that never resolves
    manager->connect(data);
    ASSERT_TRUE(runUntilState(*manager, MqttSessionState::error));
    // A failed lookup has the same code as a connection that could not be made; only the message
    // tells them apart.
    EXPECT_EQ(manager->lastError()->code, MqttSessionError::connectFailed);
    EXPECT_NE(manager->lastError()->message.find("cannot resolve \"no-such-host.invalid\""),
              std::string::npos)
        << manager->lastError()->message;

    delegate.onReconnect = [this](MqttSessionManager& session) { session.connect(alice()); };
    // The failed lookup is retried after the same first delay of 1 s, here with a numeric host
    // from the hook.
    loop.advance(1s);
    EXPECT_TRUE(runUntilState(*manager, MqttSessionState::connected)) << broker.log();
}

TEST_F(MqttSessionManagerIntegrationTest, PortOutsideTheTcpRangeDoesNotConnect) {
    // Counted by client id: the broker also logs its own readiness probe, sometimes late.
    const std::string connected = " as " + alice().clientId;
    const auto connectionsBefore = broker.logCount(connected);
    for (const int port : {0, -1, 65536}) {
        SCOPED_TRACE(port);
        // The delegate is shared by the three rounds, so without this the count of 1 below would
        // fail in the second.
        delegate.problems.clear();
        auto manager = makeManager();
        auto data = alice();
        data.port = port;
        manager->connect(data);
        // The port is checked inside connect itself: the error is there without running the loop.
        EXPECT_EQ(manager->state(), MqttSessionState::error);
        ASSERT_TRUE(manager->lastError().has_value());
        EXPECT_EQ(manager->lastError()->code, MqttSessionError::invalidPort);
        EXPECT_NE(manager->lastError()->message.find(std::to_string(port)), std::string::npos);
        EXPECT_EQ(delegate.problemsWithCode(MqttSessionError::invalidPort), 1u);
    }
    EXPECT_EQ(broker.logCount(connected), connectionsBefore) << broker.log();
}

TEST_F(MqttSessionManagerIntegrationTest, MessageArrivesWithTopicPayloadQosAndRetainFlag) {
    // Published with the retain flag before anyone subscribes, so the broker stores it and hands
    // it over at the subscription, marked as retained.
    broker.publish("push/alice/kept", R"({"type":"badge"})", 1, true);
    auto manager = makeManager();
    connectAndSubscribe(*manager, alice(), {{"push/alice/#", MqttQos::atLeastOnce}});
    // Waiting here fixes the order: the retained message is at index 0 and the live one at index
    // 1.
    ASSERT_TRUE(runUntilMessages(1));
    // The length is given because the text contains a zero byte, where a plain C string would end:
    // 5 + 1 + 8 = 14 bytes. The payload must arrive whole.
    broker.publish("push/alice/live", std::string("bytes\0and more", 14), 2);
    ASSERT_TRUE(runUntilMessages(2));

    ASSERT_EQ(delegate.messages.size(), 2u);
    const auto& kept = delegate.messages[0];
    EXPECT_EQ(kept.topic, "push/alice/kept");
    EXPECT_EQ(kept.payload, R"({"type":"badge"})");
    EXPECT_TRUE(kept.retained);
    const auto& live = delegate.messages[1];
    EXPECT_EQ(live.topic, "push/alice/live");
    EXPECT_EQ(live.payload, std::string("bytes\0and more", 14));
    EXPECT_FALSE(live.retained);
    // Published with QoS 2 to a QoS 1 subscription.
    EXPECT_EQ(live.qos, MqttQos::atLeastOnce);
}

TEST_F(MqttSessionManagerIntegrationTest,
       BackgroundAndForegroundSubscriptionsChangeOnlyTheDifference) {
    const MqttSubscriptions foreground{{"push/alice/all", MqttQos::atLeastOnce},
                                       {"push/alice/game", MqttQos::atLeastOnce}};
    const MqttSubscriptions background{{"push/alice/all", MqttQos::atLeastOnce}};
    auto manager = makeManager();
    connectAndSubscribe(*manager, alice(), foreground);

    manager->setSubscriptions(background);
    // The broker must have dropped the topic before the next publish, or the message could still
    // be delivered.
    ASSERT_TRUE(runUntilLogHas("Sending UNSUBACK to alice-device")) << broker.log();
    broker.publish("push/alice/game", "while away");
    // Published second on purpose: if the game topic were still subscribed, its message would
    // arrive first and show up in the topics checked below.
    broker.publish("push/alice/all", "for everyone");
    ASSERT_TRUE(runUntilMessages(1));
    // The kept topic was neither dropped nor subscribed again.
    EXPECT_EQ(broker.logCount("alice-device 1 push/alice/all"), 1u) << broker.log();

    manager->setSubscriptions(foreground);
    // Two answers came from the first connection, so the third belongs to the topic added back.
    ASSERT_TRUE(runUntilLogHas("Sending SUBACK to alice-device", 3)) << broker.log();
    broker.publish("push/alice/game", "welcome back");
    ASSERT_TRUE(runUntilMessages(2));
    EXPECT_EQ(delegate.topics(), (std::vector<std::string>{"push/alice/all", "push/alice/game"}));
    EXPECT_EQ(delegate.messages[1].payload, "welcome back");
    EXPECT_EQ(broker.logCount("alice-device 1 push/alice/all"), 1u) << broker.log();
    // Once at the connection and once on the return to the foreground.
    EXPECT_EQ(broker.logCount("alice-device 1 push/alice/game"), 2u) << broker.log();
}

TEST_F(MqttSessionManagerIntegrationTest, SubscriptionsSetWhileDisconnectedApplyAtTheNextConnect) {
    auto manager = makeManager();
    manager->setSubscriptions({{"push/alice/early", MqttQos::atMostOnce}});
    // The second set replaces the first instead of adding to it, so the early topic must not reach
    // the broker at all.
    connectAndSubscribe(*manager, alice(), {{"push/alice/late", MqttQos::atLeastOnce}});
    EXPECT_EQ(broker.logCount("push/alice/early"), 0u) << broker.log();
    EXPECT_EQ(broker.logCount("alice-device 1 push/alice/late"), 1u) << broker.log();
}

TEST_F(MqttSessionManagerIntegrationTest, InvalidTopicFilterIsReportedAndTheRestSubscribed) {
    auto manager = makeManager();
    connectAndSubscribe(*manager, alice(),
                        {{"", MqttQos::atMostOnce},
                         {"push/#/alice", MqttQos::atMostOnce},
                         {"push/alice/ok", MqttQos::atLeastOnce}});
    // One problem for the empty filter and one for push/#/alice, since # may stand only at the end
    // of a filter. Neither stops the valid one from being subscribed.
    EXPECT_EQ(delegate.problemsWithCode(MqttSessionError::invalidTopic), 2u);
    EXPECT_EQ(manager->subscriptions(),
              (MqttSubscriptions{{"push/alice/ok", MqttQos::atLeastOnce}}));
    EXPECT_TRUE(runUntilLogHas("alice-device 1 push/alice/ok")) << broker.log();
}

TEST_F(MqttSessionManagerIntegrationTest, ClientReadsNothingOfAnotherClientsTopics) {
    auto manager = makeManager();
    // Returns after the broker has answered both filters, so bob's topic was really asked for
    // before anything is published to it.
    connectAndSubscribe(
        *manager, alice(),
        {{"push/bob/#", MqttQos::atLeastOnce}, {"push/alice/#", MqttQos::atLeastOnce}});
    broker.publish("push/bob/secret", "for bob only");
    // Published after bob's message on the same broker: once it is here, bob's would be too.
    broker.publish("push/alice/news", "for alice");
    ASSERT_TRUE(runUntilMessages(1));
    // Gives a message that is still queued the chance to be delivered before the topics are
    // compared.
    loop.runUntilIdle();
    EXPECT_EQ(delegate.topics(), std::vector<std::string>{"push/alice/news"});
}

TEST_F(MqttSessionManagerIntegrationTest, PayloadOverTheLimitIsDroppedWithOneLogLine) {
    MqttSessionLimits limits;
    // The limit is inclusive: 1024 bytes are delivered and 1025 are dropped.
    limits.maxBytes = 1024;
    auto manager = makeManager(limits);
    connectAndSubscribe(*manager, alice(), {{"push/alice/#", MqttQos::atLeastOnce}});
    // The large message goes first, so once the fitting one has arrived the large one has been
    // dealt with.
    broker.publish("push/alice/big", std::string(1025, 'x'));
    broker.publish("push/alice/fits", std::string(1024, 'y'));
    ASSERT_TRUE(runUntilMessages(1));
    loop.runUntilIdle();

    EXPECT_EQ(delegate.topics(), std::vector<std::string>{"push/alice/fits"});
    ASSERT_EQ(delegate.problems.size(), 1u);
    const auto& dropped = delegate.problems.front();
    EXPECT_EQ(dropped.code, MqttSessionError::payloadTooLarge);
    EXPECT_NE(dropped.message.find("1025 bytes"), std::string::npos) << dropped.message;
    EXPECT_NE(dropped.message.find("push/alice/big"), std::string::npos) << dropped.message;
    // The topic and size must fit on one line, so that a dropped message takes one line in a log.
    EXPECT_EQ(dropped.message.find('\n'), std::string::npos);
    // Dropping is no connection failure.
    EXPECT_EQ(manager->state(), MqttSessionState::connected);
}

TEST_F(MqttSessionManagerIntegrationTest, BrokerRestartIsFollowedWithDoublingReconnectDelays) {
    auto manager = makeManager();
    connectAndSubscribe(*manager, alice(), {{"push/alice/#", MqttQos::atLeastOnce}});

    broker.kill();
    ASSERT_TRUE(runUntilState(*manager, MqttSessionState::error));
    // Losing an established connection has its own code; the attempts made while the broker is
    // down give connectFailed instead.
    EXPECT_EQ(manager->lastError()->code, MqttSessionError::connectionLost);
    EXPECT_EQ(delegate.problemsWithCode(MqttSessionError::connectionLost), 1u);

    // Each failed attempt waits twice as long as the one before: 1 s, 2 s, 4 s.
    int attempts = 0;
    for (const auto delay : {1s, 2s, 4s}) {
        SCOPED_TRACE(delay.count());
        // Stops 1 ms short of the delay to show that nothing happens early; the last millisecond
        // then starts the attempt. In the first round that is 999 ms with 0 reconnects, then 1 ms
        // with 1.
        loop.advance(delay - 1ms);
        EXPECT_EQ(delegate.reconnects, attempts);
        loop.advance(1ms);
        EXPECT_EQ(delegate.reconnects, ++attempts);
        // The attempt uses real sockets and takes real time to fail. It must be over before the
        // clock moves on, as the next delay follows from that failure.
        ASSERT_TRUE(runUntilState(*manager, MqttSessionState::error));
        EXPECT_EQ(manager->lastError()->code, MqttSessionError::connectFailed);
    }

    broker.start();
    // The next delay after 4 s is 8 s, which makes this the fourth reconnect.
    loop.advance(8s);
    EXPECT_EQ(delegate.reconnects, 4);
    ASSERT_TRUE(runUntilState(*manager, MqttSessionState::connected)) << broker.log();
    // A clean session: the subscriptions were sent again.
    ASSERT_TRUE(runUntilLogHas("Sending SUBACK to alice-device", 2)) << broker.log();
    broker.publish("push/alice/again", "after the restart");
    ASSERT_TRUE(runUntilMessages(1));

    // A success starts the delays from 1 s again.
    broker.kill();
    ASSERT_TRUE(runUntilState(*manager, MqttSessionState::error));
    // Had the doubling gone on, the next wait would be 16 s and this second would bring no
    // attempt.
    loop.advance(1s);
    EXPECT_EQ(delegate.reconnects, 5);
}

TEST_F(MqttSessionManagerIntegrationTest, ReconnectDelayStopsDoublingAtTheMaximum) {
    MqttSessionLimits limits;
    // The delays run 1 s, 2 s, 4 s and then stay at 4 s where doubling would give 8 s.
    limits.maxReconnectDelay = 4s;
    auto manager = makeManager(limits);
    // With the broker down from the start, the test's own connect fails first. That attempt does
    // not count as a reconnect, so the count starts at 0.
    broker.stop();
    manager->connect(alice());
    ASSERT_TRUE(runUntilState(*manager, MqttSessionState::error));
    int attempts = 0;
    for (const auto delay : {1s, 2s, 4s, 4s, 4s}) {
        SCOPED_TRACE(delay.count());
        loop.advance(delay - 1ms);
        EXPECT_EQ(delegate.reconnects, attempts);
        loop.advance(1ms);
        EXPECT_EQ(delegate.reconnects, ++attempts);
        ASSERT_TRUE(runUntilState(*manager, MqttSessionState::error));
    }
}

TEST_F(MqttSessionManagerIntegrationTest, DisconnectClosesAndStopsReconnecting) {
    auto manager = makeManager();
    connectAndSubscribe(*manager, alice(), {{"push/alice/#", MqttQos::atLeastOnce}});
    manager->disconnect();
    // The state changes inside disconnect, while the broker notices only once the loop has run.
    EXPECT_EQ(manager->state(), MqttSessionState::closed);
    EXPECT_TRUE(runUntilLogHas("Client alice-device disconnected.")) << broker.log();
    // Far longer than the first delay of 1 s, so a reconnect left pending would show up in the
    // count.
    loop.advance(200s);
    EXPECT_EQ(delegate.reconnects, 0);
    EXPECT_EQ(manager->state(), MqttSessionState::closed);

    // The same object connects again.
    connectAndSubscribe(*manager, alice(), {{"push/alice/#", MqttQos::atLeastOnce}});
    broker.publish("push/alice/x", "again");
    EXPECT_TRUE(runUntilMessages(1));
}

TEST_F(MqttSessionManagerIntegrationTest, NewConnectionDataReplacesTheConnection) {
    auto manager = makeManager();
    connectAndSubscribe(*manager, alice(), {{"push/alice/#", MqttQos::atLeastOnce}});
    // Taken after alice is connected, so the difference below counts only connections made from
    // here on.
    const auto connectionsBefore = broker.logCount("New client connected");

    manager->connect(alice());  // the same data: the connection stays
    loop.runUntilIdle();
    EXPECT_EQ(manager->state(), MqttSessionState::connected);

    MqttConnectionData bob = alice();
    bob.user = "bob";
    bob.password = "bob-secret";
    bob.clientId = "bob-device";
    manager->setSubscriptions({{"push/bob/#", MqttQos::atLeastOnce}});
    manager->connect(bob);
    ASSERT_TRUE(runUntilState(*manager, MqttSessionState::connected));
    // The state alone could still be that of alice's connection; an answer to bob's client id
    // proves that the new one is in use.
    ASSERT_TRUE(runUntilLogHas("Sending SUBACK to bob-device")) << broker.log();
    EXPECT_TRUE(runUntilLogHas("Client alice-device disconnected.")) << broker.log();
    // One more connection in all: the call with the same data opened none, and the call with bob's
    // opened one.
    EXPECT_EQ(broker.logCount("New client connected"), connectionsBefore + 1);
    broker.publish("push/bob/news", "for bob");
    ASSERT_TRUE(runUntilMessages(1));
    EXPECT_EQ(delegate.messages[0].topic, "push/bob/news");
}

TEST_F(MqttSessionManagerIntegrationTest, ThrowingDelegateIsReportedAndDeliveryGoesOn) {
    auto manager = makeManager();
    // Throws for the first message only, so the second shows whether delivery survived.
    delegate.onMessage = [](MqttSessionManager&, const MqttMessage& message) {
        if (message.payload == "first") {
            throw std::runtime_error("bad message");
        }
    };
    connectAndSubscribe(*manager, alice(), {{"push/alice/#", MqttQos::atLeastOnce}});
    broker.publish("push/alice/a", "first");
    broker.publish("push/alice/a", "second");
    ASSERT_TRUE(runUntilMessages(2));
    // The manager catches the exception and reports it as a problem; it neither reaches the loop
    // nor closes the connection.
    ASSERT_EQ(delegate.problemsWithCode(MqttSessionError::callbackFailed), 1u);
    EXPECT_EQ(manager->state(), MqttSessionState::connected);
}

TEST_F(MqttSessionManagerIntegrationTest,
       DelegateMayDisconnectOrDestroyTheManagerFromItsCallbacks) {
    auto manager = makeManager();
    // Captures the owning pointer by reference, so the hook can destroy the manager that is
    // calling it. The hook itself lives in the delegate and so survives that. The manager must not
    // touch its own members after such a callback returns.
    delegate.onMessage = [&](MqttSessionManager&, const MqttMessage& message) {
        if (message.payload == "disconnect") {
            manager->disconnect();
        } else if (message.payload == "destroy") {
            manager.reset();
        }
    };
    connectAndSubscribe(*manager, alice(), {{"push/alice/#", MqttQos::atLeastOnce}});
    broker.publish("push/alice/a", "disconnect");
    ASSERT_TRUE(runUntilMessages(1));
    // The hook ran in the same callback that recorded the message, so the session is already
    // closed here.
    EXPECT_EQ(manager->state(), MqttSessionState::closed);

    // The manager closed from its own callback must still be usable: it connects again with the
    // same data.
    connectAndSubscribe(*manager, alice(), {{"push/alice/#", MqttQos::atLeastOnce}});
    broker.publish("push/alice/a", "destroy");
    ASSERT_TRUE(runUntilMessages(2));
    EXPECT_EQ(manager, nullptr);
    // The first such line came from disconnect, the second from the destructor, which also takes
    // leave of the broker properly.
    EXPECT_TRUE(runUntilLogHas("Client alice-device disconnected.", 2)) << broker.log();
}

}  // namespace
