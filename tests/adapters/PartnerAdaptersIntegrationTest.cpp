// The partner layer as the app installs it: the device information's partner ids, the core's
// partner seam, and a partner endpoint that is slow or down holding nothing up.

#include <gtest/gtest.h>

#include "adapters/PartnerAdapters.h"
#include "core/interfaces/PartnerServices.h"
#include "core/session/DeviceInfoSource.h"
#include "platform/partners/AttributionClient.h"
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

}  // namespace
}  // namespace sdk
