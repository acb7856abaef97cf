// The partner layer as the app installs it: the device information's partner ids, the core's
// partner seam and its partner sign-ins, and a partner endpoint that is slow or down holding
// nothing up.

#include <gtest/gtest.h>

#include "adapters/PartnerAdapters.h"
#include "adapters/PartnerBridges.h"
#include "core/interfaces/PartnerServices.h"
#include "core/session/DeviceInfoSource.h"
#include "platform/partners/AttributionClient.h"
#include "platform/partners/PartnerSheet.h"
#include "tests/adapters/AdapterTestSupport.h"

namespace sdk {
namespace {

using adaptertests::json;
using partnertests::callsNamed;

class PartnerAdaptersIntegrationTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server_.start(); }
    static void TearDownTestSuite() { server_.stop(); }
    void SetUp() override {
        server_.control("DELETE", "partners");
        server_.control("DELETE", "faults");
        adaptertests::resetSharedConfig();
        PartnerAdapters::install(server_.baseUrl(), {}, sessions);
    }

    static testsupport::PublisherServerProcess server_;
    testsupport::ScopedContainer container;
    platform::UserDefaults defaults{container.path() / "defaults.json"};
    platform::Keychain keychain{container.path() / "Keychain"};
    SessionStore sessions{defaults, keychain};
    platform::MainLoop& loop = platform::MainLoop::shared();
};

testsupport::PublisherServerProcess PartnerAdaptersIntegrationTest::server_;

TEST_F(PartnerAdaptersIntegrationTest, TheDeviceInformationCarriesThePartnersIds) {
    const DeviceInfo info = DeviceInfoSource::current();
    ASSERT_TRUE(info.appsFlyerId.has_value());
    EXPECT_FALSE(info.appsFlyerId->empty());
    // The ids are the install's own, kept by the clients in the container.
    platform::partners::AttributionClient attribution(
        partnertests::settingsFor(server_, "attribution"));
    EXPECT_EQ(*info.appsFlyerId, attribution.deviceId());
    ASSERT_TRUE(info.firebaseInstanceId.has_value());
    EXPECT_FALSE(info.firebaseInstanceId->empty());
    EXPECT_NE(*info.firebaseInstanceId, *info.appsFlyerId);
}

TEST_F(PartnerAdaptersIntegrationTest, ASlowPartnerDelaysNeitherTheGameNorTheOtherPartners) {
    FeatureSwitches switches;
    switches.appsFlyerEnabled = true;
    switches.firebaseEnabled = true;
    SDKConfig::shared().setFeatureSwitches(switches);
    UserAccount user;
    user.userId = "42";
    sessions.saveCurrentUser(user);
    server_.queueFault(partnertests::partnerPath("attribution"), {{"kind", "delay"}, {"ms", 3000}});

    SDKConfig::shared().setLoginState(LoginState::loggedIn);
    bool gameRan = false;
    loop.post([&] { gameRan = true; });
    ASSERT_TRUE(loop.runUntil([&] { return gameRan; }));
    // The other partner's report arrives while the slow one still waits for its answer.
    ASSERT_TRUE(loop.runUntil([&] { return !callsNamed(server_, "analytics", "event").empty(); }));
    // A rewarded ad asked for meanwhile is answered at once (no ad has loaded).
    std::optional<bool> rewarded;
    PartnerServices::installed()->showRewardedAd("{}", [&](bool r) { rewarded = r; });
    EXPECT_EQ(rewarded, false);
}

TEST_F(PartnerAdaptersIntegrationTest, TheCoresPartnerSignInsReachTheSocialAndCommunityPartners) {
    using Partner = PartnerServices::Partner;
    platform::partners::PartnerSheet::setAutomaticAnswer(
        platform::partners::PartnerSheet::Answer::accepted);
    // The community client is set up by init's end, with the server's client id.
    VKBridge::setUpWithClientId("51", std::string("client-secret-0123456789"));
    const struct {
        Partner partner;
        const char* endpoint;
        const char* call;
    } cases[] = {
        {Partner::social, "social", "login"},
        {Partner::community, "community", "login"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endpoint);
        std::optional<PartnerServices::PartnerIdentity> identity;
        PartnerServices::installed()->signIn(
            c.partner, [&](const PartnerServices::PartnerIdentity& given) { identity = given; });
        ASSERT_TRUE(loop.runUntil([&] { return identity.has_value(); }));
        EXPECT_FALSE(identity->error.has_value()) << identity->error.value_or("");
        EXPECT_FALSE(identity->cancelled);
        EXPECT_FALSE(identity->userId.empty());
        EXPECT_FALSE(identity->token.empty());
        EXPECT_EQ(callsNamed(server_, c.endpoint, c.call).size(), 1u);
    }
    platform::partners::PartnerSheet::setAutomaticAnswer(std::nullopt);
}

}  // namespace
}  // namespace sdk
