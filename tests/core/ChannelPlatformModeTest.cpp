// The channel-platform mode's decisions, with the channel platform recorded.

#include <gtest/gtest.h>

#include "core/SDKManager.h"
#include "foundation/config/ConfigEntry.h"
#include "tests/core/ManagerHarness.h"
#include "tests/core/RecordingInterfaces.h"
#include "tests/support/SharedBundle.h"

namespace sdk {
namespace {

using nlohmann::json;

// Puts the mode and the enabled login methods into the shared SDKConfig, asks the manager's
// channel platform for a decision and reads the outcome from the recording UI. The configuration
// outlives a test, so each test calls configure before it asks, and TearDown empties the server
// strings again.
class ChannelPlatformModeTest : public ::testing::Test {
  protected:
    void TearDown() override { SDKConfig::shared().setServerStrings({}); }

    // The mode is on exactly when a channel platform code is set. Starting from empty
    // ServerStrings keeps the code of an earlier row from leaking into a row with the mode off.
    static void configure(bool mode, std::vector<std::string> methods) {
        ServerStrings strings;
        if (mode) {
            strings.channelPlatformCode = "channel-7";
        }
        SDKConfig::shared().setServerStrings(strings);
        // A new object for each call, because loginMethods() builds its list once per object and
        // would otherwise keep the methods of an earlier row.
        FeatureSwitches switches;
        switches.loginMethodSettings = json::object();
        for (const auto& method : methods) {
            switches.loginMethodSettings[method] = {{"enabled", true}};
        }
        SDKConfig::shared().setFeatureSwitches(switches);
    }
    ChannelPlatformMode& channel() { return harness.manager().channelPlatform(); }
    static std::string channelMethod() {
        return entryText(SDKConfig::shared().strings().channelLoginMethodId);
    }
    static std::string marker() {
        return entryText(SDKConfig::shared().strings().payTypeChannelMarker);
    }

    // The harness needs a host to be built, but no test here starts a server; what is checked
    // comes from return values and the journal.
    testing::ManagerHarness harness{{"http://127.0.0.1:9"}};
    testing::RecordingUI ui;
};

TEST_F(ChannelPlatformModeTest, TheChannelTakesTheLoginOnlyAsTheOneChannelMethodInTheMode) {
    struct Row {
        const char* name;
        bool mode;
        std::vector<std::string> methods;
        bool channelLogin;
    };
    // The second row holds the channel method and still expects false: being among the enabled
    // methods is not enough, it has to be the single one.
    const std::vector<Row> rows{
        {"one matching method", true, {channelMethod()}, true},
        {"two methods", true, {channelMethod(), "guest"}, false},
        {"one other method", true, {"guest"}, false},
        {"not in the mode", false, {channelMethod()}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        configure(row.mode, row.methods);
        // The contains checks search the whole journal, so a "channel login" left by the first row
        // would fail the rows that expect none.
        ui.journal.clear();
        EXPECT_EQ(channel().startChannelLoginIfNeeded(), row.channelLogin);
        EXPECT_EQ(ui.contains("channel login"), row.channelLogin);
        EXPECT_EQ(ui.contains("close top screen"), row.channelLogin);
    }
}

TEST_F(ChannelPlatformModeTest, ThePayTypeDecidesWhetherTheChannelPays) {
    PayRequest order;
    order.productId = "gems_100";
    order.serverOrderNumber = "S-1";
    order.price = "4.99";
    order.currency = "USD";
    struct Row {
        const char* name;
        bool mode;
        std::string payType;
        bool channelPays;
    };
    // The marker counts anywhere inside the pay type, which is why the first row wraps it in other
    // text. The last row passes the bare marker and still expects false, since the mode is off.
    const std::vector<Row> rows{
        {"marker in the pay type", true, "pay_" + marker() + "_web", true},
        {"no marker", true, "apple", false},
        {"marker outside the mode", false, marker(), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        configure(row.mode, {});
        ui.journal.clear();
        EXPECT_EQ(channel().channelPayIfNeeded(order, row.payType), row.channelPays);
        // The one journal line pins four order fields at once: product id, server order number,
        // price and currency. A pair swapped on the way to the channel would show here.
        EXPECT_EQ(ui.contains("channel pay gems_100 S-1 4.99 USD"), row.channelPays);
    }
}

TEST_F(ChannelPlatformModeTest, RoleReportsAndLogoutReachTheChannelOnlyInTheMode) {
    RoleInfo role;
    role.roleId = "r-1";
    for (bool mode : {false, true}) {
        SCOPED_TRACE(mode);
        configure(mode, {});
        ui.journal.clear();
        // Both calls are made in either mode; the check for the mode sits inside them, so callers
        // need no guard of their own.
        channel().submitChannelRoleInfoIfNeeded(role);
        channel().logoutChannelPlatformIfNeeded();
        EXPECT_EQ(ui.contains("channel role r-1"), mode);
        EXPECT_EQ(ui.contains("channel logout"), mode);
    }
}

}  // namespace
}  // namespace sdk
