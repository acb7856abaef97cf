// Links: the web portal's page, and links of the SDK's scheme and others, with the UI recorded.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/SDKManager.h"
#include "foundation/config/ConfigFormat.h"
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
    };
    const std::vector<Case> cases{
        {scheme + "://close?all=1",
         {"web bridge close \"" + scheme + "://close?all=1\" without web view"}},
        {upper + "://open/page",
         {"web bridge open \"" + upper + "://open/page\" without web view"}},
        {"https://elsewhere/page", {}},
        {"not a link", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        ui.journal.clear();
        links().openLink(c.link);
        EXPECT_EQ(ui.journal, c.journal);
    }
}

}  // namespace
}  // namespace sdk
