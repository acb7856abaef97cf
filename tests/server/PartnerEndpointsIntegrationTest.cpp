// publisher-server's partner endpoints, driven with plain HTTP as a partner client would.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/LoopbackHttpClient.h"
#include "tests/support/PublisherServerProcess.h"
#include "tests/support/WireConfig.h"

namespace {

using nlohmann::json;
using testsupport::LoopbackHttpClient;
using testsupport::WireConfig;

class PartnerEndpointsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server_.start(); }
    static void TearDownTestSuite() { server_.stop(); }
    void SetUp() override { server_.control("DELETE", "partners"); }

    static testsupport::HttpReply post(const char* pathEntry, const std::string& body) {
        return LoopbackHttpClient::request("POST", server_.baseUrl() + WireConfig::text(pathEntry),
                                           body, {"Content-Type: application/json"});
    }
    static json calls(const std::string& partner) {
        return server_.control("GET", "partners?partner=" + partner)["calls"];
    }

    static testsupport::PublisherServerProcess server_;
};

testsupport::PublisherServerProcess PartnerEndpointsTest::server_;

TEST_F(PartnerEndpointsTest, EachPartnerAnswersItsCallsAndKeepsWhatArrived) {
    const auto social =
        post("partnerSocialPath", R"({"call": "login", "arguments": {"nonce": "n-1"}})");
    ASSERT_EQ(social.status, 200) << social.body;
    const json identity = json::parse(social.body);
    EXPECT_EQ(identity["nonce"], "n-1");  // the request's own nonce comes back
    EXPECT_FALSE(identity["token"].get<std::string>().empty());
    EXPECT_FALSE(identity["auth_token"].get<std::string>().empty());

    const json ad = json::parse(
        post("partnerAdsPath", R"({"call": "load", "arguments": {"unit": "u1"}})").body)["ad"];
    EXPECT_EQ(ad["unit"], "u1");
    EXPECT_TRUE(ad["countdown_seconds"].is_number_integer());
    EXPECT_EQ(json::parse(post("partnerCommunityPath", R"({"call": "login"})").body)["ok"], true);
    EXPECT_EQ(json::parse(post("partnerAnalyticsPath", R"({"call": "event"})").body),
              json({{"ok", true}}));

    const json socialCalls = calls("social");
    ASSERT_EQ(socialCalls.size(), 1u);
    EXPECT_EQ(socialCalls[0]["call"], "login");
    EXPECT_EQ(socialCalls[0]["body"]["arguments"]["nonce"], "n-1");
    EXPECT_EQ(socialCalls[0]["outcome"], "accepted");
    EXPECT_EQ(calls("").size(), 4u);
    server_.control("DELETE", "partners");
    EXPECT_TRUE(calls("").empty());
}

TEST_F(PartnerEndpointsTest, ABodyThatIsNoCallIsRefusedAndKeptAsRefused) {
    for (const std::string body : {"not json", "[1]", R"({"arguments": {}})", R"({"call": 7})"}) {
        const auto reply = post("partnerAttributionPath", body);
        EXPECT_EQ(reply.status, 400) << body;
        EXPECT_EQ(json::parse(reply.body)["ok"], false) << body;
    }
    const json kept = calls("attribution");
    ASSERT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[0]["outcome"], "rejected: not a call");
    EXPECT_TRUE(kept[0]["body"].is_null());
}

}  // namespace
