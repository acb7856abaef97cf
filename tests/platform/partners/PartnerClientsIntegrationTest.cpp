// The attribution and analytics clients against publisher-server's partner endpoints, and how
// every client's sends behave when a partner is down, slow or answers badly.

#include <gtest/gtest.h>

#include "platform/partners/AnalyticsClient.h"
#include "platform/partners/AttributionClient.h"
#include "platform/partners/PartnerClassRegistration.h"
#include "platform/runtime/NotificationCenter.h"
#include "tests/platform/partners/PartnerTestSupport.h"
#include "tests/support/ScopedContainer.h"

namespace platform::partners {
namespace {

using json = nlohmann::json;
using partnertests::callsNamed;
using partnertests::settingsFor;

// One server process serves the whole suite, so its partner records and queued faults are cleared
// before each test; otherwise a check for exactly one call would also count those of earlier
// tests. The container is a member and so is made anew for each test.
class PartnerClientsIntegrationTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server_.start(); }
    static void TearDownTestSuite() { server_.stop(); }
    void SetUp() override {
        server_.control("DELETE", "partners");
        server_.control("DELETE", "faults");
    }

    // Static, because SetUpTestSuite runs before any fixture object exists.
    static testsupport::PublisherServerProcess server_;
    testsupport::ScopedContainer container;
    MainLoop& loop = MainLoop::shared();
};

testsupport::PublisherServerProcess PartnerClientsIntegrationTest::server_;

TEST_F(PartnerClientsIntegrationTest, WhatTheClientsReceiveArrivesAtTheirPartnerEndpoints) {
    AttributionClient attribution(settingsFor(server_, "attribution"));
    AnalyticsClient analytics(settingsFor(server_, "analytics"));
    attribution.setDevKey("dev-key-0123456789");
    attribution.setAppId("id555");
    std::optional<json> conversion;
    // Kept apart from the record, which may be empty even though the answer has come.
    bool started = false;
    attribution.start([&](std::optional<json> record) {
        conversion = std::move(record);
        started = true;
    });
    attribution.logEvent("af_login", {{"af_customer_user_id", "42"}});
    analytics.configure();
    analytics.configure();  // only the first call does anything
    analytics.logEvent("purchase", {{"value", 4.99}, {"currency", "USD"}});
    analytics.measureConversion("+15550100");
    ASSERT_TRUE(loop.runUntil([&] { return started; }));
    // Only the start call has been waited for so far. Draining both channels makes sure the events
    // are out before the server is asked what it received.
    attribution.service().channel().drain();
    analytics.service().channel().drain();

    ASSERT_TRUE(conversion.has_value());
    EXPECT_EQ((*conversion)["status"], "organic");
    const auto starts = callsNamed(server_, "attribution", "start");
    ASSERT_EQ(starts.size(), 1u);
    // The server gets the key in full, while the journal checked further down shows it masked.
    EXPECT_EQ(starts[0]["body"]["arguments"]["dev_key"], "dev-key-0123456789");
    EXPECT_EQ(starts[0]["body"]["arguments"]["app_id"], "id555");
    EXPECT_EQ(starts[0]["body"]["arguments"]["device_id"], attribution.deviceId());
    const auto events = callsNamed(server_, "attribution", "event");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["body"]["arguments"],
              json({{"name", "af_login"}, {"values", {{"af_customer_user_id", "42"}}}}));

    EXPECT_EQ(callsNamed(server_, "analytics", "configure").size(), 1u);
    const auto purchase = callsNamed(server_, "analytics", "event");
    ASSERT_EQ(purchase.size(), 1u);
    EXPECT_EQ(purchase[0]["body"]["arguments"]["parameters"]["value"], 4.99);
    EXPECT_EQ(
        callsNamed(server_, "analytics", "conversion")[0]["body"]["arguments"]["phone_number"],
        "+15550100");

    // The ids are made once and kept for the install.
    EXPECT_FALSE(attribution.deviceId().empty());
    // A second client in the same container finds the stored id instead of making a new one.
    EXPECT_EQ(AttributionClient(settingsFor(server_, "attribution")).deviceId(),
              attribution.deviceId());
    EXPECT_NE(analytics.appInstanceId(), attribution.deviceId());

    // The client's journal has the key it was handed only masked.
    const auto journal = attribution.service().journal().entries();
    // At least the two setters are expected before the first entry is read; an index into a
    // shorter journal would be no useful failure.
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[0]["call"], "setDevKey");
    EXPECT_EQ(journal[0]["arguments"]["dev_key"], "dev-***");
}

TEST_F(PartnerClientsIntegrationTest, ASendToADownPartnerIsLoggedAndDropped) {
    partnertests::CapturedLog log;
    auto settings = settingsFor(server_, "attribution");
    // Nothing listens on this port, so the connection itself fails and no answer is ever read.
    settings.endpoint = partnertests::closedPortAddress(partnertests::partnerPath("attribution"));
    AttributionClient attribution(settings);
    bool answered = false;
    // Starts out filled, so the check below proves that the callback ran with an empty record and
    // did not just leave the variable alone.
    std::optional<json> conversion = json::object();
    attribution.start([&](std::optional<json> record) {
        conversion = std::move(record);
        answered = true;
    });
    attribution.logEvent("af_login", json::object());
    ASSERT_TRUE(loop.runUntil([&] { return answered; }));
    // logEvent() is given no callback to wait for, so the channel is drained and the loop run dry
    // before the log lines are counted.
    attribution.service().channel().drain();
    loop.runUntilIdle();

    EXPECT_FALSE(conversion.has_value());
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 2u) << log.all();  // one line per lost call, nothing retried
    EXPECT_NE(lines[0].find("partner attribution: start was not delivered"), std::string::npos)
        << lines[0];
    EXPECT_EQ(attribution.service().journal().entries().size(), 2u);  // still journalled
}

TEST_F(PartnerClientsIntegrationTest, ASlowPartnerHoldsUpNeitherTheMainLoopNorAnotherPartner) {
    auto patient = settingsFor(server_, "analytics");
    patient.limits.totalTimeout = std::chrono::seconds(30);  // the delay, not the limit, is tested
    AnalyticsClient slow(patient);
    AttributionClient quick(settingsFor(server_, "attribution"));
    // The fault waits at the server for the next request to the analytics path; the attribution
    // path is not affected.
    server_.queueFault(partnertests::partnerPath("analytics"), {{"kind", "delay"}, {"ms", 2000}});

    bool slowAnswered = false;
    // Goes through the service directly, because logEvent() is used here without a callback and
    // the test has to see when the answer comes.
    slow.service().call("event", {{"name", "slow"}}, [&](PartnerReply) { slowAnswered = true; });
    bool posted = false;
    // A task posted behind the slow call runs while that call is still open, which it could not do
    // if the send blocked the loop.
    loop.post([&] { posted = true; });
    ASSERT_TRUE(loop.runUntil([&] { return posted; }));
    EXPECT_FALSE(slowAnswered);

    bool quickAnswered = false;
    quick.start([&](std::optional<json>) { quickAnswered = true; });
    ASSERT_TRUE(loop.runUntil([&] { return quickAnswered; }));
    EXPECT_FALSE(slowAnswered) << "the quick partner waited for the slow one";

    // The callback writes to a local variable, so the test stays until the slow answer has come
    // in.
    ASSERT_TRUE(loop.runUntil([&] { return slowAnswered; }));
}

TEST_F(PartnerClientsIntegrationTest, WhileAPartnerIsSlowOnlyABoundedNumberOfSendsWait) {
    partnertests::CapturedLog log;
    auto settings = settingsFor(server_, "analytics");
    settings.limits.totalTimeout = std::chrono::seconds(30);
    // With room for two, "first" and "second" are taken and "third" and "fourth" are turned away.
    settings.limits.maxQueuedSends = 2;
    AnalyticsClient analytics(settings);
    // The delay keeps the first send unfinished, so no place becomes free while the four calls are
    // made.
    server_.queueFault(partnertests::partnerPath("analytics"), {{"kind", "delay"}, {"ms", 1000}});
    std::vector<std::optional<Error>> outcomes;
    for (const char* name : {"first", "second", "third", "fourth"}) {
        // The loop does not run between these calls. A refused send reports through the same
        // callback as a delivered one, so four outcomes are expected.
        analytics.service().call("event", {{"name", name}},
                                 [&](PartnerReply reply) { outcomes.push_back(reply.error); });
    }
    // Outcomes are stored in the order in which the calls end: the two refused ones come first,
    // then "first" and "second" once the delay is over.
    ASSERT_TRUE(loop.runUntil([&] { return outcomes.size() == 4; }));
    // The two over the bound end at once, before the slow send has its answer.
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(outcomes[i].has_value());
        EXPECT_EQ(outcomes[i]->code, static_cast<long>(PartnerErrorCode::backlog));
    }
    EXPECT_FALSE(outcomes[2].has_value());
    EXPECT_FALSE(outcomes[3].has_value());

    const auto events = callsNamed(server_, "analytics", "event");
    // The refused sends never reached the server, and the others arrived in the order of their
    // calls.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["body"]["arguments"]["name"], "first");
    EXPECT_EQ(events[1]["body"]["arguments"]["name"], "second");
    EXPECT_NE(log.all().find("event was not delivered and is dropped"), std::string::npos)
        << log.all();
    EXPECT_EQ(analytics.service().journal().entries().size(), 4u);  // every call is journalled
}

TEST_F(PartnerClientsIntegrationTest, APartnerSlowerThanTheTimeLimitEndsTheSendAsLost) {
    auto settings = settingsFor(server_, "analytics");
    // The limit is a tenth of the delay queued below, so the send has to end long before the
    // server answers.
    settings.limits.totalTimeout = std::chrono::milliseconds(300);
    AnalyticsClient analytics(settings);
    server_.queueFault(partnertests::partnerPath("analytics"), {{"kind", "delay"}, {"ms", 3000}});
    std::optional<PartnerReply> reply;
    // The callback stores the whole reply, and the optional tells "no answer yet" from a reply
    // that carries an error.
    analytics.service().call("event", {{"name", "late"}}, [&](PartnerReply r) { reply = r; });
    ASSERT_TRUE(loop.runUntil([&] { return reply.has_value(); }));
    ASSERT_TRUE(reply->error.has_value());
    // A timeout has no code of its own here: it counts as a failure of the transport, as no answer
    // was received.
    EXPECT_EQ(reply->error->code, static_cast<long>(PartnerErrorCode::transport));
}

TEST_F(PartnerClientsIntegrationTest, BadAnswersBecomeErrorsOfTheirKind) {
    // The first three rows fail on the status or the form of the answer. The last is well formed
    // but says no, and the partner's own text has to come through in the message.
    const struct {
        json fault;
        PartnerErrorCode code;
        const char* message;  // a part of it
    } cases[] = {
        {{{"kind", "status"}, {"status", 503}}, PartnerErrorCode::httpStatus, "HTTP 503"},
        {{{"kind", "empty"}}, PartnerErrorCode::malformedAnswer, "the answer is not JSON"},
        {{{"kind", "non_json"}}, PartnerErrorCode::malformedAnswer, "the answer is not JSON"},
        {{{"kind", "error"}, {"text", "no such app"}}, PartnerErrorCode::refused, "no such app"},
    };
    // One client serves all the rows, which also shows that a bad answer does not spoil the next
    // call.
    AnalyticsClient analytics(settingsFor(server_, "analytics"));
    for (const auto& c : cases) {
        // Queued anew for each row, so that the call below meets this fault and not the one before
        // it.
        server_.queueFault(partnertests::partnerPath("analytics"), c.fault);
        std::optional<PartnerReply> reply;
        analytics.service().call("event", {{"name", "x"}}, [&](PartnerReply r) { reply = r; });
        ASSERT_TRUE(loop.runUntil([&] { return reply.has_value(); })) << c.fault;
        // Ends the test here if there is no error, since the checks that follow read from it.
        ASSERT_TRUE(reply->error.has_value()) << c.fault;
        EXPECT_EQ(reply->error->domain, kPartnerErrorDomain);
        EXPECT_EQ(reply->error->code, static_cast<long>(c.code)) << c.fault;
        EXPECT_NE(reply->error->message.find(c.message), std::string::npos)
            << c.fault << ": " << reply->error->message;
    }
}

TEST_F(PartnerClientsIntegrationTest, ClientsAreReachedByTheirRegisteredNameOnly) {
    // A registry of the test's own, so the name registered here does not reach other tests.
    ClassRegistry registry;
    // Shared, because the registration is given the client and the test later lets go of its own
    // reference to see what remains.
    auto attribution = std::make_shared<AttributionClient>(settingsFor(server_, "attribution"));
    PartnerClassRegistration::add("TestAttribution", attribution, registry);

    std::optional<json> outcome;
    auto token = NotificationCenter::shared().addObserver(
        "test.attribution.started", [&](const json& object) { outcome = object; });
    // Arguments go by position: the first one turns up as dev_key in the start call checked below.
    // There is nothing to return, which reads as null.
    EXPECT_TRUE(
        registry.perform("TestAttribution", "setUp", {"dev-key-abcdefghij", "id1"}).is_null());
    // A call by name carries JSON and no callback, so it passes the name of a notification, and
    // the outcome is posted under that name.
    registry.perform("TestAttribution", "start", {"test.attribution.started"});
    ASSERT_TRUE(loop.runUntil([&] { return outcome.has_value(); }));
    EXPECT_EQ((*outcome)["conversion"]["status"], "organic");
    EXPECT_EQ(callsNamed(server_, "attribution", "start")[0]["body"]["arguments"]["dev_key"],
              "dev-key-abcdefghij");
    // What the client's methods return comes back as JSON, so it is compared with the same value
    // taken from the client directly.
    EXPECT_EQ(registry.perform("TestAttribution", "deviceId", {}), json(attribution->deviceId()));
    EXPECT_EQ(registry.perform("TestAttribution", "version", {}),
              json(AttributionClient::kVersion));

    // A name nobody registered, or a client that is gone, is a partner that is off.
    EXPECT_FALSE(registry.hasClass("OtherAttribution"));
    EXPECT_TRUE(registry.perform("OtherAttribution", "deviceId", {}).is_null());
    // The registry does not keep the client alive. After this reset the call answers null, the
    // same as for a name that was never registered.
    attribution.reset();
    EXPECT_TRUE(registry.perform("TestAttribution", "deviceId", {}).is_null());
}

}  // namespace
}  // namespace platform::partners
