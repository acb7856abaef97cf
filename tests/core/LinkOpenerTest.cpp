// Links: the web portal's page, and links of the SDK's scheme and others, with the UI recorded.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/SDKManager.h"
#include "foundation/config/ConfigFormat.h"
#include "platform/device/RecordingURLOpener.h"
#include "tests/core/ManagerHarness.h"
#include "tests/core/RecordingInterfaces.h"
#include "tests/support/SharedBundle.h"

namespace sdk {
namespace {

class LinkOpenerTest : public ::testing::Test {
  protected:
    void TearDown() override { platform::MainLoop::shared().runUntilIdle(); }

    LinkOpener& links() { return harness.manager().links(); }
    testing::RecordingUI ui;
    testing::ManagerHarness harness{{"http://127.0.0.1:9"}};
};

TEST_F(LinkOpenerTest, TheLinkPageOpensOnlyWhenLoggedIn) {
    FeatureSwitches switches;
    switches.webPortalLink = LinkItem{true, "Centre", 0, "https://portal/home"};
    SDKConfig::shared().setFeatureSwitches(switches);
    links().showLinkPageWithParameter("vip");
    EXPECT_TRUE(ui.journal.empty());
    SDKConfig::shared().setLoginState(LoginState::loggedIn);
    links().showLinkPageWithParameter("vip");
    EXPECT_EQ(ui.journal,
              (std::vector<std::string>{
                  "screen 3 https://portal/home" +
                  ConfigFormat::format(SDKConfig::shared().strings().linkPageFormat.value_or(""),
                                       {"vip"})}));
}

TEST_F(LinkOpenerTest, LinksOfTheSDKsSchemeGoToTheWebBridgeAndNoOtherLinkDoes) {
    const std::string scheme = SDKConfig::shared().strings().sdkSchemePrefix.value_or("");
    ASSERT_FALSE(scheme.empty());
    std::string upper = scheme;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    struct Case {
        std::string link;
        std::vector<std::string> journal;
        std::vector<std::string> opened;
    };
    const std::vector<Case> cases{
        {scheme + "://close?all=1",
         {"web bridge close \"" + scheme + "://close?all=1\" without web view"},
         {}},
        {upper + "://open/page",
         {"web bridge open \"" + upper + "://open/page\" without web view"},
         {}},
        {"https://elsewhere/page", {}, {"https://elsewhere/page"}},
        // The system's opener refuses what is not a link.
        {"not a link", {}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        auto opener = std::make_shared<platform::RecordingURLOpener>();
        platform::URLOpener::install(opener);
        ui.journal.clear();
        links().openLink(c.link);
        platform::MainLoop::shared().runUntilIdle();
        EXPECT_EQ(ui.journal, c.journal);
        EXPECT_EQ(opener->openedURLs(), c.opened);
    }
    platform::URLOpener::install(nullptr);
}

}  // namespace
}  // namespace sdk
