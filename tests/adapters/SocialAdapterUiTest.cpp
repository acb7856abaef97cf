// The social and community adapters through their bridges, over real clients on
// publisher-server's partner endpoints, with the consent sheet answered in the headless UI.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "adapters/PartnerBridges.h"
#include "adapters/SocialAdapter.h"
#include "platform/device/Application.h"
#include "platform/partners/CommunityClient.h"
#include "platform/partners/PartnerSheet.h"
#include "platform/partners/SocialClient.h"
#include "platform/runtime/NotificationCenter.h"
#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/ShareSheet.h"
#include "platform/ui/Sheet.h"
#include "tests/adapters/AdapterTestSupport.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedHttpListener.h"

namespace sdk {
namespace {

using adaptertests::json;
using partnertests::callsNamed;
using platform::partners::PartnerSheet;

// Both adapters are registered under their class names with real clients behind them, and the
// tests call only the static bridges for most of their work. What comes back is checked in three
// places: the bridge's callback, the addresses kept by the recording opener, and the calls the
// server received.
class SocialAdapterUiTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server_.start(); }
    static void TearDownTestSuite() { server_.stop(); }
    void SetUp() override {
        server_.control("DELETE", "partners");
        SocialAdapter::registerAs(socialName(), social, opener);
        CommunityAdapter::registerAs(communityName(), community, opener);
    }
    // The automatic answers and the class registry are shared by the process. Left as they are,
    // they would answer the sheets of the next test or lead its bridge calls to this test's
    // clients.
    void TearDown() override {
        PartnerSheet::setAutomaticAnswer(std::nullopt);
        platform::ui::ShareSheet::setAutomaticAnswer(std::nullopt);
        platform::ClassRegistry::shared().unregisterClass(socialName());
        platform::ClassRegistry::shared().unregisterClass(communityName());
    }
    static std::string socialName() {
        return entryText(adaptertests::strings().facebookAdapterClassName);
    }
    static std::string communityName() {
        return entryText(adaptertests::strings().vkAdapterClassName);
    }
    // Turns the callback into a return value by running the loop until it has been called. If it
    // never comes, the test is marked as failed and an empty login is returned, so callers need no
    // check for a missing result.
    SocialLogin socialLogin() {
        std::optional<SocialLogin> result;
        FacebookBridge::loginFromViewController([&](const SocialLogin& r) { result = r; });
        EXPECT_TRUE(loop.runUntil([&] { return result.has_value(); }));
        return result.value_or(SocialLogin{});
    }
    CommunityLogin communityLogin() {
        std::optional<CommunityLogin> result;
        VKBridge::loginFromViewController([&](const CommunityLogin& r) { result = r; });
        EXPECT_TRUE(loop.runUntil([&] { return result.has_value(); }));
        return result.value_or(CommunityLogin{});
    }

    static testsupport::PublisherServerProcess server_;
    testsupport::ScopedContainer container;
    // Serves the picture at /a.png and nothing else.
    static testsupport::ScriptedHttpListener::Reply servingPicture(
        const testsupport::ScriptedHttpListener::Request& request, std::size_t) {
        // A static local, so the file is read on the first request and the same bytes serve the
        // later ones.
        static const std::string png = [] {
            std::ifstream in(std::string(SDK_SOURCE_DIR) + "/tests/fixtures/ui/sdk-alert.png",
                             std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            return bytes.str();
        }();
        // The address without a file gets a 404, which gives the tests a failed fetch without a
        // second listener.
        return request.target == "/a.png" ? testsupport::ScriptedHttpListener::Reply(200, png)
                                          : testsupport::ScriptedHttpListener::Reply(404);
    }

    // With no value the setting is absent for the length of the test. A sheet answer set in the
    // developer's own environment can then not stand in for the one a test chooses or taps.
    testsupport::ScopedEnvironment noSetting{PartnerSheet::kEnvironmentSetting, std::nullopt};
    testsupport::ScopedEnvironment noShareSetting{platform::ui::ShareSheet::kEnvironmentSetting,
                                                  std::nullopt};
    platform::ui::HeadlessDriver driver;
    platform::MainLoop& loop = platform::MainLoop::shared();
    // One opener serves both clients and both adapters, so its list holds the addresses of the two
    // partners in the order they were opened. It is declared first because the clients'
    // initialisers use it.
    std::shared_ptr<partnertests::RecordingOpener> opener =
        std::make_shared<partnertests::RecordingOpener>();
    std::shared_ptr<platform::partners::SocialClient> social =
        std::make_shared<platform::partners::SocialClient>(
            platform::partners::SocialClient::Settings{
                partnertests::settingsFor(server_, "social"), "Friendly", "friendly",
                "https://friendly.test/share", "https://friendly.test/friends"},
            opener);
    std::shared_ptr<platform::partners::CommunityClient> community =
        std::make_shared<platform::partners::CommunityClient>(
            platform::partners::CommunityClient::Settings{
                partnertests::settingsFor(server_, "community"), "Circle", "circle"},
            opener);
};

testsupport::PublisherServerProcess SocialAdapterUiTest::server_;

TEST_F(SocialAdapterUiTest, ASocialSignInStartsSignedOutAndHandsBackTheIdentity) {
    PartnerSheet::setAutomaticAnswer(PartnerSheet::Answer::accepted);
    const SocialLogin first = socialLogin();
    ASSERT_FALSE(first.error.has_value()) << *first.error;
    EXPECT_FALSE(first.cancelled);
    // Fatal, because the lines below read the optionals without asking again.
    ASSERT_TRUE(first.userId && first.token && first.authToken && first.nonce);
    EXPECT_FALSE(first.userId->empty());
    EXPECT_EQ(first.name, "Partner Player");
    ASSERT_TRUE(social->currentProfile().has_value());

    const SocialLogin second = socialLogin();
    // The nonce must be a new one for each sign-in, even for the same player on the same client.
    EXPECT_NE(second.nonce, first.nonce);
    social->service().channel().drain();
    EXPECT_EQ(callsNamed(server_, "social", "login").size(), 2u);
    // Each sign-in was preceded by a sign-out.
    std::vector<std::string> calls;
    // Other calls may lie between these, so only the two kinds of interest are kept, in the order
    // the server saw them.
    for (const auto& call : adaptertests::received(server_, "social")) {
        if (call["call"] == "logout" || call["call"] == "login") {
            calls.push_back(call["call"]);
        }
    }
    // The first sign-in also begins with a logout, although nobody was signed in at that point.
    EXPECT_EQ(calls, std::vector<std::string>({"logout", "login", "logout", "login"}));
}

TEST_F(SocialAdapterUiTest, ADeclinedSheetIsACancellationWithNothingElse) {
    PartnerSheet::setAutomaticAnswer(PartnerSheet::Answer::declined);
    // This local hides the fixture's client of the same name; below, social is the login result.
    const SocialLogin social = socialLogin();
    EXPECT_TRUE(social.cancelled);
    // A cancellation is not an error: the flag is set, and each of these optional fields stays
    // without a value.
    EXPECT_FALSE(social.error || social.userId || social.token || social.nonce);

    // Initialised on the client directly, since only the sign-in that follows is of interest here.
    community->initialise("client-1", "secret-1");
    const CommunityLogin login = communityLogin();
    EXPECT_TRUE(login.cancelled);
    // The community login uses plain strings where the social one has optionals. Joined together
    // they are empty only if each of the three is.
    EXPECT_EQ(login.userId + login.token + login.error, "");
}

TEST_F(SocialAdapterUiTest, ACommunitySignInHandsBackTheUserAndItsToken) {
    PartnerSheet::setAutomaticAnswer(PartnerSheet::Answer::accepted);
    VKBridge::setUpWithClientId("client-1", "secret-1");
    const CommunityLogin login = communityLogin();
    EXPECT_FALSE(login.cancelled);
    EXPECT_EQ(login.error, "");
    EXPECT_FALSE(login.userId.empty());
    EXPECT_FALSE(login.token.empty());
    // The answer is yes even for a scheme other than the client's own "circle", so the game cannot
    // tell from it whether the address was the partner's.
    EXPECT_TRUE(VKBridge::handleApplicationOpenURL("elsewhere://x", json::object()));
}

TEST_F(SocialAdapterUiTest, PagesOpenInThePartnerAppWhenItIsThereElseOnTheWeb) {
    FacebookBridge::openPage("123");
    VKBridge::openCommunityPage("456");
    // Until here no partner app counts as installed, so the first two pages went to the web. From
    // now on the same calls find an app for their scheme.
    opener->installedSchemes = {"friendly", "circle"};
    FacebookBridge::openPage("123");
    VKBridge::openCommunityPage("456");
    // The page id is placed differently in each form: "123" becomes /123 on the web and
    // profile/123 in the app, while "456" is club456 in both.
    EXPECT_EQ(opener->opened,
              std::vector<std::string>({"https://friendly.test/123", "https://circle.test/club456",
                                        "friendly://profile/123", "circle://club456"}));
}

TEST_F(SocialAdapterUiTest, TheAppBecomingActiveReachesTheSocialPartnerWhileItIsRegistered) {
    auto& center = platform::NotificationCenter::shared();
    center.post(platform::Application::didBecomeActiveNotification);
    center.post(platform::Application::didBecomeActiveNotification);
    social->service().channel().drain();
    // Each notification gives one call; two in a row are not merged into one.
    EXPECT_EQ(callsNamed(server_, "social", "activate").size(), 2u);

    // Dropping the class must also end its interest in the notification. TearDown unregisters the
    // same name again later.
    platform::ClassRegistry::shared().unregisterClass(socialName());
    center.post(platform::Application::didBecomeActiveNotification);
    social->service().channel().drain();
    // The count runs over the whole test, so staying at 2 means that the third notification sent
    // nothing.
    EXPECT_EQ(callsNamed(server_, "social", "activate").size(), 2u);
}

TEST_F(SocialAdapterUiTest, EventsAndPurchasesReachTheSocialPartner) {
    FacebookBridge::logLoginEvent();
    FacebookBridge::logPurchaseWithOrder("A1", "USD", 4.99);
    FacebookBridge::logEventUserIdParams("level_up", "42", {{"uid", "caller"}, {"level", 3}});
    social->service().channel().drain();
    const auto events = callsNamed(server_, "social", "event");
    // Three calls were made, but the purchase goes out under its own name and is not counted among
    // the events.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["body"]["arguments"]["name"], "fb_mobile_content_view");
    // The caller's own uid is kept: the user id "42" passed beside the parameters does not replace
    // "caller".
    EXPECT_EQ(events[1]["body"]["arguments"]["parameters"],
              json({{"uid", "caller"}, {"level", 3}}));
    const auto purchases = callsNamed(server_, "social", "purchase");
    ASSERT_EQ(purchases.size(), 1u);
    // Compared as an exact double. A price that had passed through a float on its way would come
    // back as about 4.98999977 and fail.
    EXPECT_EQ(purchases[0]["body"]["arguments"]["amount"].get<double>(), 4.99);
}

TEST_F(SocialAdapterUiTest, AnImageAddressIsFetchedAndSharedAndAFailedFetchSharesNothing) {
    // Picks the partner on the share sheet without a tap, so the fetch is the only thing that
    // decides whether something is shared.
    platform::ui::ShareSheet::setAutomaticAnswer(platform::partners::SocialClient::kSharePlaceId);
    testsupport::ScriptedHttpListener images(servingPicture);
    FacebookBridge::shareImageURL(images.url("/missing.png"));
    FacebookBridge::shareImageURL(images.url("/a.png"));
    // The fetch ends on the loop and only then is the share queued for the server. The channel
    // therefore has to be drained on each check, not once before the wait.
    ASSERT_TRUE(loop.runUntil([&] {
        social->service().channel().drain();
        return !callsNamed(server_, "social", "share").empty();
    }));
    const auto shares = callsNamed(server_, "social", "share");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0]["body"]["arguments"]["type"], "photo");
    // Both addresses were really requested, so the single share is due to the failed answer and
    // not to a fetch that never went out.
    EXPECT_EQ(images.requestCount(), 2u);
}

// No automatic answer is set here, so the sheet stays up until the test taps it.
TEST_F(SocialAdapterUiTest,
       TheFetchedImageIsPostedOnlyWhenThePlayerPicksThePartnerOnTheShareSheet) {
    using platform::ui::ShareSheet;
    testsupport::ScriptedHttpListener images(servingPicture);
    // Waits for exactly one sheet, then lets the UI come to rest before the caller taps a button
    // on it.
    const auto sheetShown = [&] {
        ASSERT_TRUE(loop.runUntil([] { return platform::ui::Sheet::shownCount() == 1; }));
        driver.runUntilIdle();
    };

    FacebookBridge::shareImageURL(images.url("/a.png"));
    sheetShown();
    ASSERT_TRUE(driver.tapById(ShareSheet::kCancelId));
    driver.runUntilIdle();
    // The old sheet must be gone before the next share, or the wait for one sheet would be met by
    // the cancelled one.
    EXPECT_EQ(platform::ui::Sheet::shownCount(), 0u);

    FacebookBridge::shareImageURL(images.url("/a.png"));
    sheetShown();
    ASSERT_TRUE(
        driver.tapById(ShareSheet::buttonId(platform::partners::SocialClient::kSharePlaceId)));
    driver.runUntilIdle();
    social->service().channel().drain();

    const auto shares = callsNamed(server_, "social", "share");
    // Covers both rounds: the cancelled share would have made it two.
    ASSERT_EQ(shares.size(), 1u) << "the cancelled share posted";
    // The expected size is read from the same file that the listener serves, so the picture can be
    // replaced without touching the numbers here.
    const auto picture = platform::ui::Image::fromFile(std::string(SDK_SOURCE_DIR) +
                                                       "/tests/fixtures/ui/sdk-alert.png");
    ASSERT_TRUE(picture);
    EXPECT_EQ(shares[0]["body"]["arguments"], json({{"type", "photo"},
                                                    {"width", picture->size().width},
                                                    {"height", picture->size().height}}));
}

}  // namespace
}  // namespace sdk
