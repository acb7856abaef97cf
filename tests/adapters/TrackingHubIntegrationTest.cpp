// The tracking hub's fan-out of init, login, registration, pay start, purchase and custom events
// through the attribution and analytics adapters to publisher-server's partner endpoints.

#include <gtest/gtest.h>

#include "foundation/config/SDKContext.h"
#include "platform/runtime/NotificationCenter.h"
#include "tests/adapters/AdapterTestSupport.h"

namespace sdk {
namespace {

using adaptertests::json;
using adaptertests::received;

// The tests change the shared SDKConfig or call TrackingHub directly, drain the partners, and then
// compare what the server received. Switches, server strings and the stored user decide together
// what gets through, so each test sets those it depends on.
class TrackingHubIntegrationTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server_.start(); }
    static void TearDownTestSuite() { server_.stop(); }
    // The server keeps its records between tests. The members are built before SetUp runs, so
    // calls that arrived while the partners were being built are wiped too.
    void SetUp() override { server_.control("DELETE", "partners"); }

    // Builds a new set of switches and replaces the old one whole, so the switches not named here
    // go back to their defaults.
    static void enable(bool attribution, bool analytics) {
        FeatureSwitches switches;
        switches.appsFlyerEnabled = attribution;
        switches.firebaseEnabled = analytics;
        SDKConfig::shared().setFeatureSwitches(switches);
    }

    // The keys and launch event that set up both partners at init.
    static void useCompleteServerStrings() {
        // Starts from empty strings, so nothing that an earlier test configured is left in the
        // shared config.
        ServerStrings strings;
        strings.appsFlyerDevKey = "dev-key-1";
        strings.appsFlyerAppId = "id555";
        strings.firebaseLaunchEvent = "app_open";
        SDKConfig::shared().setServerStrings(strings);
    }

    static testsupport::PublisherServerProcess server_;
    adaptertests::PartnerSetup partners{server_};
};

testsupport::PublisherServerProcess TrackingHubIntegrationTest::server_;

TEST_F(TrackingHubIntegrationTest, InitSetsUpEachPartnerWhoseSwitchAndKeysAreThere) {
    // The first six fields after the name are what the hub is given; the last two say what must
    // come of it.
    struct Row {
        const char* name;
        bool attributionOn;
        std::optional<std::string> devKey;
        std::optional<std::string> appId;
        bool analyticsOn;
        std::optional<std::string> launchEvent;
        bool attributionStarts;
        bool launchLogged;
    };
    // The partners are judged apart: without an app id the attribution stays silent while the
    // launch event still goes out. Text of blanks alone, as in "  " or "\n", counts as missing. In
    // the third and fourth rows the analytics switch is off, so the launch event is there but
    // unused.
    const std::vector<Row> rows{
        {"all there", true, "dev-key-1", "id555", true, "app_open", true, true},
        {"empty app id", true, "dev-key-1", std::nullopt, true, "app_open", false, true},
        {"blank dev key", true, "  ", "id555", false, "app_open", false, false},
        {"switches off", false, "dev-key-1", "id555", false, "app_open", false, false},
        {"no launch event", true, "dev-key-1", "id555", true, "\n", true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        server_.control("DELETE", "partners");
        // New partners for every row, because one that has been started is not started again and
        // would make the later rows look silent.
        adaptertests::PartnerSetup fresh{server_};
        enable(row.attributionOn, row.analyticsOn);
        ServerStrings strings;
        strings.appsFlyerDevKey = row.devKey;
        strings.appsFlyerAppId = row.appId;
        strings.appsFlyerStartValue = "first_open";
        strings.firebaseLaunchEvent = row.launchEvent;
        SDKConfig::shared().setServerStrings(strings);

        // Setting the state is what sets the hub to work; switches and strings must be in place
        // before this line.
        SDKConfig::shared().setInitState(InitState::done);
        fresh.drain();

        if (row.attributionStarts) {
            const auto calls = received(server_, "attribution");
            // Only the first call is pinned down. More may follow the start, so the number is left
            // open.
            ASSERT_GE(calls.size(), 1u);
            EXPECT_EQ(calls[0]["call"], "start");
            EXPECT_EQ(calls[0]["arguments"]["dev_key"], "dev-key-1");
            EXPECT_EQ(calls[0]["arguments"]["app_id"], "id555");
        } else {
            EXPECT_TRUE(received(server_, "attribution").empty());
        }
        const auto analytics = received(server_, "analytics");
        if (row.launchLogged) {
            // Exactly one call, and its parameters are an empty object: the launch event carries
            // no user.
            ASSERT_EQ(analytics.size(), 1u);
            EXPECT_EQ(analytics[0]["arguments"],
                      json({{"name", "app_open"}, {"parameters", json::object()}}));
        } else {
            EXPECT_TRUE(analytics.empty());
        }
    }
}

// The state goes from done through running to done again, as when the game asks for init a second
// time.
TEST_F(TrackingHubIntegrationTest, InitEndingAgainSetsUpAgainWithoutStartingAPartnerTwice) {
    enable(true, true);
    useCompleteServerStrings();

    SDKConfig::shared().setInitState(InitState::done);
    SDKConfig::shared().setInitState(InitState::running);
    SDKConfig::shared().setInitState(InitState::done);
    partners.drain();

    // The set-up ran twice, but the partner itself was started only the first time.
    EXPECT_EQ(partnertests::callsNamed(server_, "attribution", "start").size(), 1u);
    // The launch event is the server's to count: each init that ends reports it.
    EXPECT_EQ(partnertests::callsNamed(server_, "analytics", "event").size(), 2u);
}

TEST_F(TrackingHubIntegrationTest, ANotificationAfterTheStateMovedOnDoesNothing) {
    enable(true, true);
    useCompleteServerStrings();
    // With a user stored and both switches on, the state in the store is the only thing left that
    // can keep the hub quiet.
    partners.storeUser("42", false, LoginTypes::kAccount);

    // The notifications carry the state they announce, but the store has moved on.
    SDKConfig::shared().setInitState(InitState::running);
    // Posted by hand, so the number in the notification says done while the store says running.
    // The hub has to go by the store, or the partners would be set up here.
    platform::NotificationCenter::shared().post(SDKContext::sdkInitFinishedNotification(),
                                                stateNumber(InitState::done));
    SDKConfig::shared().setLoginState(LoginState::inProgress);
    platform::NotificationCenter::shared().post(SDKContext::loginFinishedNotification(),
                                                stateNumber(LoginState::loggedIn));
    partners.drain();

    // Also shows that moving to running or to in progress reports nothing by itself.
    EXPECT_TRUE(received(server_, "attribution").empty());
    EXPECT_TRUE(received(server_, "analytics").empty());
}

TEST_F(TrackingHubIntegrationTest, ALoginIsReportedAsALoginOrARegistrationInTableOrder) {
    // The two lists hold all calls expected for a login, in order, since they are compared whole
    // with what the server received.
    struct Row {
        const char* name;
        bool isNewUser;
        long loginType;
        std::vector<json> attribution;
        std::vector<json> analytics;
    };
    // The same user id goes to each partner under a different key.
    const json customer = {{"af_customer_user_id", "42"}};
    const json uid = {{"uid", "42"}};
    // Every row stores the phone number, but only the phone login sends it on, as a conversion
    // after the login event. The other rows would fail if it appeared there.
    const std::vector<Row> rows{
        {"login",
         false,
         LoginTypes::kAccount,
         {{{"call", "event"}, {"arguments", {{"name", "af_login"}, {"values", customer}}}}},
         {{{"call", "event"}, {"arguments", {{"name", "login"}, {"parameters", uid}}}}}},
        {"registration",
         true,
         LoginTypes::kRegistration,
         {{{"call", "event"},
           {"arguments", {{"name", "af_complete_registration"}, {"values", customer}}}}},
         {{{"call", "event"}, {"arguments", {{"name", "sign_up"}, {"parameters", uid}}}}}},
        {"phone login",
         false,
         LoginTypes::kPhone,
         {{{"call", "event"}, {"arguments", {{"name", "af_login"}, {"values", customer}}}}},
         {{{"call", "event"}, {"arguments", {{"name", "login"}, {"parameters", uid}}}},
          {{"call", "conversion"}, {"arguments", {{"phone_number", "+15550100"}}}}}},
    };
    enable(true, true);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The same partners serve all rows, so the calls of the row before have to be wiped.
        server_.control("DELETE", "partners");
        // Stored before the state changes, because the report is made from the stored user as soon
        // as the login counts as finished.
        partners.storeUser("42", row.isNewUser, row.loginType, "+15550100");

        SDKConfig::shared().setLoginState(LoginState::loggedIn);
        partners.drain();

        EXPECT_EQ(received(server_, "attribution"), row.attribution);
        EXPECT_EQ(received(server_, "analytics"), row.analytics);
    }
}

TEST_F(TrackingHubIntegrationTest, PayStartAndPurchaseReachThePartnersWithTheExactPrice) {
    enable(true, true);
    // No keys and no launch event are set, as these events do not wait for an init in this test.
    ServerStrings strings;
    strings.appsFlyerPayStartEvent = "af_pay_start";
    strings.appsFlyerPurchaseEvent = "af_purchase";
    strings.firebasePayStartEvent = "begin_checkout";
    strings.firebasePurchaseEvent = "purchase";
    SDKConfig::shared().setServerStrings(strings);
    partners.storeUser("42", false, LoginTypes::kAccount);

    // Both calls are made without a user id, which the hub takes from the stored user.
    TrackingHub::trackPayStart();
    TrackingHub::trackPurchase("A1", "USD", 4.99);
    partners.drain();

    const auto attribution = received(server_, "attribution");
    ASSERT_EQ(attribution.size(), 2u);
    EXPECT_EQ(attribution[0]["arguments"],
              json({{"name", "af_pay_start"}, {"values", {{"af_customer_user_id", "42"}}}}));
    // Unlike the pay start, the purchase names no customer; it carries the price, the currency and
    // the order.
    EXPECT_EQ(attribution[1]["arguments"], json({{"name", "af_purchase"},
                                                 {"values",
                                                  {{"af_revenue", 4.99},
                                                   {"af_currency", "USD"},
                                                   {"af_content_id", "A1"},
                                                   {"af_content_type", "vedEzad"}}}}));
    // Read as a double to hold the price to its exact value, sent as a number and not as text.
    EXPECT_EQ(attribution[1]["arguments"]["values"]["af_revenue"].get<double>(), 4.99);
    const auto analytics = received(server_, "analytics");
    ASSERT_EQ(analytics.size(), 2u);
    EXPECT_EQ(analytics[0]["arguments"],
              json({{"name", "begin_checkout"}, {"parameters", {{"uid", "42"}}}}));
    // The order id "A1" goes to analytics as the transaction id, while attribution had it as the
    // content id.
    EXPECT_EQ(
        analytics[1]["arguments"],
        json({{"name", "purchase"},
              {"parameters", {{"value", 4.99}, {"transaction_id", "A1"}, {"currency", "USD"}}}}));
}

// Four events are tried and each of the first three lacks one of the conditions, so only the last
// may arrive.
TEST_F(TrackingHubIntegrationTest, CustomEventsNeedAUserASwitchAndAName) {
    enable(true, false);
    TrackingHub::trackAppsFlyerEvent("level_up", {{"level", 3}});  // no user yet
    partners.storeUser("42", false, LoginTypes::kAccount);
    // A name of a space and a tab is not empty as a string, but counts as no name.
    TrackingHub::trackAppsFlyerEvent(" \t", {{"level", 3}});
    TrackingHub::trackFirebaseEvent("level_up", {{"level", 3}});  // switch off
    // All conditions are met now. The caller's uid also has to survive, although user "42" is
    // stored.
    TrackingHub::trackAppsFlyerEvent("level_up", {{"level", 3}, {"uid", "caller"}});
    partners.drain();

    // The whole list is compared, so an event from one of the refused calls would show up as an
    // extra entry.
    EXPECT_EQ(received(server_, "attribution"),
              std::vector<json>(
                  {{{"call", "event"},
                    {"arguments",
                     {{"name", "level_up"}, {"values", {{"uid", "caller"}, {"level", 3}}}}}}}));
    EXPECT_TRUE(received(server_, "analytics").empty());
}

TEST_F(TrackingHubIntegrationTest, LaunchOptionsConfigureAnalyticsOnceAndOpeningAUrlAnswersYes) {
    // The two launches have their null on opposite sides, so each argument is tried both with and
    // without a value.
    TrackingHub::didFinishLaunching(nullptr,
                                    {{"UIApplicationOpenURLOptionsSourceApplicationKey", "x"}});
    TrackingHub::didFinishLaunching(json::object(), nullptr);
    partners.drain();
    EXPECT_EQ(partnertests::callsNamed(server_, "analytics", "configure").size(), 1u);
    // The answer is yes even without an address, so it says nothing about whether a partner made
    // use of it.
    EXPECT_TRUE(TrackingHub::handleOpenURL(std::nullopt, nullptr, nullptr));
    EXPECT_TRUE(TrackingHub::handleOpenURL("game://open", json::object(), json::array()));
}

}  // namespace
}  // namespace sdk
