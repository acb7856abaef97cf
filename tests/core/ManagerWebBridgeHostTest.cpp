// The core's side of the web bridge: the origins trusted with the session and the user values
// pages may read; plain documents fetched from a loopback listener.

#include <gtest/gtest.h>

#include <variant>

#include <nlohmann/json.hpp>

#include "core/ManagerWebBridgeHost.h"
#include "core/SDKManager.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/encoding/UrlParts.h"
#include "tests/core/ManagerHarness.h"
#include "tests/support/ScriptedHttpListener.h"
#include "tests/support/SharedBundle.h"

namespace sdk {
namespace {

class ManagerWebBridgeHostTest : public ::testing::Test {
  protected:
    testing::ManagerHarness harness{{"http://127.0.0.1:9"}};
    ManagerWebBridgeHost host{harness.manager(), harness.api()};
};

TEST_F(ManagerWebBridgeHostTest, TheSDKsOwnPlacesAreTrustedAndNoOthers) {
    FeatureSwitches switches;
    LinkItem portal;
    portal.url = "https://Portal.Example:443/home?x=1";
    switches.webPortalLink = portal;
    ContactInfo contact;
    contact.firstDocumentURL = "http://docs.example:8080/terms.txt";
    contact.secondDocumentURL = "javascript:alert(1)";
    contact.url = "https://elsewhere.example/support";
    switches.contactInfo = contact;
    SDKConfig::shared().setFeatureSwitches(switches);
    const auto origins = host.trustedOrigins();
    const auto initial = UrlParts::parse(entryText(SDKConfig::shared().strings().initialHostURL));
    ASSERT_TRUE(initial);
    EXPECT_NE(std::ranges::find(origins, initial->origin()), origins.end());
    EXPECT_NE(std::ranges::find(origins, "https://portal.example"), origins.end());
    EXPECT_NE(std::ranges::find(origins, "http://docs.example:8080"), origins.end());
    // The support contact is a page to open, not one of the SDK's own.
    EXPECT_EQ(std::ranges::find(origins, "https://elsewhere.example"), origins.end());
    for (const std::string& origin : origins) {
        EXPECT_EQ(origin.rfind("http", 0), 0u) << origin;
    }
}

TEST_F(ManagerWebBridgeHostTest, UserValuesLeaveOutWhatTheUserLacks) {
    EXPECT_EQ(host.userValues(), nlohmann::json::object());
    EXPECT_EQ(host.token(), std::nullopt);
    UserAccount user;
    user.userId = "42";
    user.token = "tok";
    user.thirdPartyNonce = "n";
    harness.sessions().saveCurrentUser(user);
    const CoreStringTable& s = SDKConfig::shared().strings();
    EXPECT_EQ(host.userValues(), (nlohmann::json{{entryText(s.jsUserIdKey), "42"},
                                                 {entryText(s.jsUserTokenKey), "tok"},
                                                 {entryText(s.jsUserThirdPartyNonceKey), "n"}}));
    EXPECT_EQ(host.token(), "tok");
}

TEST_F(ManagerWebBridgeHostTest, DocumentsAreFetchedAsBytesOrAnError) {
    testsupport::ScriptedHttpListener listener(
        [](const testsupport::ScriptedHttpListener::Request& request, std::size_t) {
            if (request.target == "/missing") {
                return testsupport::ScriptedHttpListener::Reply(404, "no");
            }
            return testsupport::ScriptedHttpListener::Reply(200, "caf\xe9");
        });
    struct Case {
        std::string url;
        bool bytes;
    };
    for (const Case& c :
         {Case{listener.url("/terms.txt"), true}, Case{listener.url("/missing"), false},
          Case{"file:///etc/hostname", false},
          Case{"http://127.0.0.1:" +
                   std::to_string(testsupport::ScriptedHttpListener::unusedPort()) + "/",
               false}}) {
        SCOPED_TRACE(c.url);
        std::optional<std::variant<std::string, platform::Error>> outcome;
        host.fetchDocument(c.url, [&](std::variant<std::string, platform::Error> result) {
            outcome = std::move(result);
        });
        ASSERT_TRUE(platform::MainLoop::shared().runUntil([&] { return outcome.has_value(); }));
        EXPECT_EQ(std::holds_alternative<std::string>(*outcome), c.bytes);
        if (c.bytes) {
            EXPECT_EQ(std::get<std::string>(*outcome), "caf\xe9");
        }
    }
}

}  // namespace
}  // namespace sdk
