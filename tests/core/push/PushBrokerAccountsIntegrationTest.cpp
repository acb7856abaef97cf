// A publisher-server that keeps the broker's accounts itself: the connection data a client
// fetches is all it needs to connect, and its account reads only its own topics.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/push/PushMessageManager.h"
#include "platform/push/MqttSessionManager.h"
#include "tests/core/LoginServerFixture.h"
#include "tests/support/MosquittoBroker.h"
#include "tests/support/SharedBundle.h"

namespace sdk::testing {
namespace {

using nlohmann::json;
using platform::MqttSessionState;

// A second client that keeps the topics of what it receives.
struct RecordingSessionOwner : platform::MqttSessionDelegate {
    void sessionManagerDidReceiveMessage(platform::MqttSessionManager&,
                                         const platform::MqttMessage& message) override {
        topics.push_back(message.topic);
    }
    std::vector<std::string> topics;
};

class PushBrokerAccountsIntegrationTest : public LoginServerFixture {
  protected:
    void SetUp() override {
        broker.start();
        server.addArguments(broker.serverArguments());
        LoginServerFixture::SetUp();
        startManager(false);
    }
    void TearDown() override {
        push.reset();
        LoginServerFixture::TearDown();
    }

    // A push manager that fetched its connection data, connected with them and holds its
    // subscriptions: what is published before the broker granted one does not reach it.
    void connectPush() {
        const auto subacksBefore = broker.logCount("Sending SUBACK to ");
        push = std::make_unique<PushMessageManager>(SDKConfig::shared(), harness->api());
        push->setReviewRequester([this] { ui.journal.push_back("review prompt"); });
        push->fetchConnectionInfo();
        ASSERT_TRUE(loop.runUntil([&] {
            return push->session() && push->session()->state() == MqttSessionState::connected;
        })) << broker.log();
        const auto subscriptions = push->session()->subscriptions().size();
        ASSERT_TRUE(loop.runUntil([&] {
            return broker.logCount("Sending SUBACK to ") >= subacksBefore + subscriptions;
        })) << broker.log();
    }
    void publish(const std::string& topic) {
        server.control("POST", "push",
                       {{"topic", topic},
                        {"message", {{key("pushMessageTypeKey"), key("pushTypeStoreReview")}}}});
    }

    testsupport::MosquittoBroker broker;
    std::unique_ptr<PushMessageManager> push;
};

TEST_F(PushBrokerAccountsIntegrationTest, FetchedCredentialsConnectAndReadOnlyTheirOwnTopics) {
    // Before a login the server hands out the guest account, which reads the broadcasts only.
    connectPush();
    const auto guest = push->session()->data();
    EXPECT_EQ(guest.user, "guest");
    push.reset();

    const auto user = guestUser();
    connectPush();
    const auto& data = push->session()->data();
    EXPECT_EQ(data.user, *user.userId);
    EXPECT_NE(data.password, guest.password);
    // The session token never travels over the plain MQTT connection.
    EXPECT_NE(data.password, *user.token);
    const std::string ownTopic = "publisher/user/" + *user.userId;
    ASSERT_EQ(push->session()->subscriptions().count(ownTopic), 1u);

    publish(ownTopic);
    ASSERT_TRUE(runUntilJournalHas("review prompt")) << broker.log();

    // With the guest's credentials the user's topic stays silent, though the broadcast comes.
    RecordingSessionOwner spy;
    platform::MqttSessionManager other;
    other.setDelegate(&spy);
    other.setSubscriptions({{ownTopic, platform::MqttQos::atLeastOnce},
                            {"publisher/broadcast", platform::MqttQos::atLeastOnce}});
    other.connect(guest);
    // The broker grants the subscription and then withholds what the ACL does not allow.
    const std::string suback = "Sending SUBACK to " + guest.clientId;
    ASSERT_TRUE(loop.runUntil([&] {
        const auto log = broker.log();
        const auto first = log.find(suback);
        return first != std::string::npos && log.find(suback, first + 1) != std::string::npos;
    })) << broker.log();
    publish(ownTopic);
    publish("publisher/broadcast");
    ASSERT_TRUE(loop.runUntil([&] { return !spy.topics.empty(); })) << broker.log();
    EXPECT_EQ(spy.topics, std::vector<std::string>{"publisher/broadcast"});
    other.setDelegate(nullptr);
}

TEST_F(PushBrokerAccountsIntegrationTest, AccountsHandedOutBeforeABrokerRestartStillConnect) {
    const auto user = guestUser();
    connectPush();
    const auto before = push->session()->data();
    push.reset();
    // The broker reads the files the server wrote when it starts again.
    broker.stop();
    broker.start();
    connectPush();
    EXPECT_EQ(push->session()->data().password, before.password);
    publish("publisher/user/" + *user.userId);
    EXPECT_TRUE(runUntilJournalHas("review prompt")) << broker.log();
}

TEST_F(PushBrokerAccountsIntegrationTest, AnAccountTheBrokerWasNotToldOfIsWrittenAgainNextTime) {
    const auto arguments = broker.serverArguments();
    const auto acl = *(std::find(arguments.begin(), arguments.end(), "--mqtt-acl-file") + 1);
    // The server cannot replace its ACL while a folder stands in its place.
    std::filesystem::remove(acl);
    std::filesystem::create_directory(acl);
    push = std::make_unique<PushMessageManager>(SDKConfig::shared(), harness->api());
    push->fetchConnectionInfo();
    ASSERT_TRUE(loop.runUntil([&] { return !push->isFetching(); }));
    EXPECT_EQ(push->session(), nullptr);
    EXPECT_NE(server.log().find("cannot write " + acl), std::string::npos) << server.log();
    push.reset();

    std::filesystem::remove(acl);
    connectPush();
    publish("publisher/broadcast");
    EXPECT_TRUE(runUntilJournalHas("review prompt")) << broker.log();
}

}  // namespace
}  // namespace sdk::testing
