// The control API's push publishing: what it refuses, and a broker that is not there.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/LoopbackHttpClient.h"
#include "tests/support/MosquittoBroker.h"
#include "tests/support/PublisherServerProcess.h"

namespace {

using nlohmann::json;
using testsupport::LoopbackHttpClient;
using testsupport::MosquittoBroker;
using testsupport::PublisherServerProcess;

// The fixture pairs a real broker with a server process. Each test starts both itself, because the
// password given to the server differs between tests.
class PushControlIntegrationTest : public ::testing::Test {
  protected:
    testsupport::HttpReply push(const std::string& body) const {
        return LoopbackHttpClient::request("POST", server.baseUrl() + "/_control/push", body,
                                           server.controlHeaders());
    }
    void startServer(int brokerPort, const std::string& password) {
        server.addArguments({"--mqtt-port", std::to_string(brokerPort), "--mqtt-user",
                             MosquittoBroker::kPublisher, "--mqtt-password", password});
        server.start();
    }

    // Declared before the server and so destroyed after it: the server helper goes away while the
    // broker object still exists.
    MosquittoBroker broker;
    PublisherServerProcess server;
};

TEST_F(PushControlIntegrationTest, RefusesBodiesThatNameNoMessageOrTopic) {
    // start() picks the port, so the broker has to come up before the server can be given its
    // number.
    broker.start();
    startServer(broker.port(), MosquittoBroker::publisherPassword());
    struct Case {
        const char* name;
        std::string body;
    };
    // The first body is valid JSON of the wrong kind. The others are objects with one defect each,
    // so a failure points to a single rule.
    const std::vector<Case> cases{
        {"not an object", "[1]"},
        {"no topic", json{{"message", json::object()}}.dump()},
        {"empty topic", json{{"topic", ""}, {"message", json::object()}}.dump()},
        {"wildcard topic", json{{"topic", "a/#"}, {"message", json::object()}}.dump()},
        {"no message", json{{"topic", "a"}}.dump()},
        {"both message and payload",
         json{{"topic", "a"}, {"message", json::object()}, {"payload", "x"}}.dump()},
        {"message not an object", json{{"topic", "a"}, {"message", "x"}}.dump()},
        {"QoS out of range", json{{"topic", "a"}, {"payload", "x"}, {"qos", 3}}.dump()},
        {"QoS not a number", json{{"topic", "a"}, {"payload", "x"}, {"qos", "1"}}.dump()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(push(c.body).status, 400);
    }
    // The accepted side of the range: 0, 1 and 2 pass where 3 was refused above.
    for (const int qos : {0, 1, 2}) {
        SCOPED_TRACE(qos);
        EXPECT_EQ(push(json{{"topic", "a/b"}, {"payload", "x"}, {"qos", qos}}.dump()).status, 200);
    }
    // The status is only the server's word; the broker's own log shows that a message reached it.
    EXPECT_NE(broker.log().find("Received PUBLISH from"), std::string::npos) << broker.log();
}

TEST_F(PushControlIntegrationTest, ABrokerThatRefusesOrIsMissingAnswersBadGateway) {
    broker.start();
    startServer(broker.port(), "wrong password");
    const auto refused = push(json{{"topic", "a"}, {"payload", "x"}}.dump());
    EXPECT_EQ(refused.status, 502);
    EXPECT_NE(refused.body.find("refused"), std::string::npos) << refused.body;
    // stop() returns once the broker process has ended, so the same server now finds nobody on the
    // port. Both failures answer 502, and only the body tells them apart.
    broker.stop();
    const auto missing = push(json{{"topic", "a"}, {"payload", "x"}}.dump());
    EXPECT_EQ(missing.status, 502);
    EXPECT_NE(missing.body.find("no connection"), std::string::npos) << missing.body;
}

}  // namespace
