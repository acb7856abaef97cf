// Sign-in, sharing and the friend finder of the social and community clients, with their
// consent and share sheets answered by the test hook, the setting, or taps on the screen.

#include <gtest/gtest.h>

#include "platform/partners/CommunityClient.h"
#include "platform/partners/PartnerSheet.h"
#include "platform/partners/SocialClient.h"
#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/ShareSheet.h"
#include "platform/ui/Sheet.h"
#include "tests/platform/partners/PartnerTestSupport.h"
#include "tests/support/ScopedContainer.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TextLines.h"

namespace platform::partners {
namespace {

using json = nlohmann::json;
using partnertests::callsNamed;
using partnertests::settingsFor;

// What the journal keeps in its file, once its writer has caught up.
std::string fileText(const PartnerJournal& journal) {
    journal.flush();
    // Kept as raw text and not parsed, so that a search finds a secret wherever it stands, in a
    // key, in a value or deep inside the arguments.
    std::string text;
    for (const auto& line : testsupport::linesOf(journal.file())) {
        text += line + "\n";
    }
    return text;
}

// The server is shared by the suite and its record of calls is emptied before each test. Clients
// are made inside the tests, after the answer to the consent sheet has been chosen, and are gone
// before the fixture's members are.
class SocialLoginUiTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server_.start(); }
    static void TearDownTestSuite() { server_.stop(); }
    void SetUp() override { server_.control("DELETE", "partners"); }
    // The automatic answer is static and would outlive the test. Left in place, it would answer
    // the sheet that a later test wants to tap.
    void TearDown() override { PartnerSheet::setAutomaticAnswer(std::nullopt); }

    // The client shares the fixture's opener, so a test can change which schemes are installed, or
    // whether opening works, after the client has been made.
    std::unique_ptr<SocialClient> makeSocial() {
        return std::make_unique<SocialClient>(
            SocialClient::Settings{settingsFor(server_, "social"), "Friendly", "friendly",
                                   "https://friendly.test/share", "https://friendly.test/friends"},
            opener);
    }
    std::unique_ptr<CommunityClient> makeCommunity() {
        return std::make_unique<CommunityClient>(
            CommunityClient::Settings{settingsFor(server_, "community"), "Circle", "circle"},
            opener);
    }
    SocialLoginResult logIn(SocialClient& client) {
        std::optional<SocialLoginResult> result;
        client.logIn({"public_profile"}, [&](SocialLoginResult r) { result = std::move(r); });
        // An EXPECT is used because an ASSERT cannot stand in a function that returns a value. If
        // the wait runs out, an empty result is returned, and the caller's checks fail without
        // reading an unset optional.
        EXPECT_TRUE(loop.runUntil([&] { return result.has_value(); }));
        return result.value_or(SocialLoginResult{});
    }

    static testsupport::PublisherServerProcess server_;
    testsupport::ScopedContainer container;
    // Both settings are cleared for the length of the test, so a value from the surrounding shell
    // cannot answer a sheet in place of the hook or the taps.
    testsupport::ScopedEnvironment noSetting{PartnerSheet::kEnvironmentSetting, std::nullopt};
    testsupport::ScopedEnvironment noShareSetting{ui::ShareSheet::kEnvironmentSetting,
                                                  std::nullopt};
    ui::HeadlessDriver driver;
    MainLoop& loop = MainLoop::shared();
    std::shared_ptr<partnertests::RecordingOpener> opener =
        std::make_shared<partnertests::RecordingOpener>();
};

testsupport::PublisherServerProcess SocialLoginUiTest::server_;

TEST_F(SocialLoginUiTest, ConsentGivenSignsInWithTheIdentityThePartnerIssued) {
    // Made before the client so that it catches the lines of the whole sign-in.
    partnertests::CapturedLog log;
    PartnerSheet::setAutomaticAnswer(PartnerSheet::Answer::accepted);
    auto social = makeSocial();
    const auto result = logIn(*social);

    ASSERT_FALSE(result.error.has_value()) << result.error->message;
    EXPECT_FALSE(result.cancelled);
    EXPECT_FALSE(result.userId.empty());
    EXPECT_EQ(result.name, "Partner Player");
    EXPECT_GE(result.token.size(), 12u);
    EXPECT_GE(result.authToken.size(), 12u);
    ASSERT_TRUE(social->currentProfile().has_value());
    EXPECT_EQ(social->currentProfile()->userId, result.userId);

    const auto logins = callsNamed(server_, "social", "login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0]["body"]["arguments"]["permissions"], json({"public_profile"}));
    // The nonce handed to the caller must be the one sent with the request, so that the caller can
    // match the identity to this sign-in.
    EXPECT_EQ(logins[0]["body"]["arguments"]["nonce"], result.nonce);

    // Neither the tokens nor the nonce appear in a log line or in what the client keeps.
    social->service().channel().drain();
    const std::string kept = log.all() + fileText(social->service().journal());
    // Without this check the search below could pass on an empty log, where the absence of secrets
    // proves nothing.
    ASSERT_NE(log.all().find("signed in"), std::string::npos) << log.all();
    for (const auto& secret : {result.token, result.authToken, result.nonce}) {
        EXPECT_EQ(kept.find(secret), std::string::npos) << secret << " in\n" << kept;
        // The masked form must be there too: a token starting with abcd has to appear as abcd***.
        // This shows that the value was written and masked, not merely left out.
        EXPECT_NE(kept.find(secret.substr(0, 4) + "***"), std::string::npos) << kept;
    }
}

TEST_F(SocialLoginUiTest, ConsentRefusedCancelsWithoutAskingThePartner) {
    PartnerSheet::setAutomaticAnswer(PartnerSheet::Answer::declined);
    auto social = makeSocial();
    const auto result = logIn(*social);
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.error.has_value());
    EXPECT_TRUE(result.userId.empty() && result.token.empty() && result.nonce.empty());
    EXPECT_FALSE(social->currentProfile().has_value());
    // Waits for calls still on their way; otherwise a login sent by mistake could reach the server
    // after the check for an empty list.
    social->service().channel().drain();
    EXPECT_TRUE(callsNamed(server_, "social", "login").empty());
}

TEST_F(SocialLoginUiTest, TheSettingAnswersTheSheetWhenNoHookDoes) {
    // Takes over from the fixture's cleared setting until the end of this test. No automatic
    // answer is set, so the setting is what decides.
    testsupport::ScopedEnvironment setting{PartnerSheet::kEnvironmentSetting, "decline"};
    auto social = makeSocial();
    EXPECT_TRUE(logIn(*social).cancelled);
    // The answer came without a sheet being put on the screen.
    EXPECT_EQ(PartnerSheet::shownCount(), 0u);
}

TEST_F(SocialLoginUiTest, APersonAnswersTheConsentSheetOnTheScreen) {
    auto social = makeSocial();
    // Both sign-ins report into one list, which is therefore in order of completion and not of
    // calling: the refused second one lands at 0 and the first, which waits for a tap, at 1.
    std::vector<SocialLoginResult> results;
    social->logIn({"public_profile"}, [&](SocialLoginResult r) { results.push_back(r); });
    driver.runUntilIdle();
    ASSERT_EQ(PartnerSheet::shownCount(), 1u);
    ASSERT_NE(driver.find(PartnerSheet::kAcceptId), nullptr);

    // A second sign-in while the first waits fails at once and shows no second sheet.
    social->logIn({"email"}, [&](SocialLoginResult r) { results.push_back(r); });
    driver.runUntilIdle();
    ASSERT_EQ(results.size(), 1u);
    ASSERT_TRUE(results[0].error.has_value());
    EXPECT_EQ(results[0].error->code, static_cast<long>(PartnerErrorCode::notReady));
    EXPECT_EQ(PartnerSheet::shownCount(), 1u);

    ASSERT_TRUE(driver.tapById(PartnerSheet::kDeclineId));
    driver.runUntilIdle();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[1].cancelled);
    EXPECT_EQ(PartnerSheet::shownCount(), 0u);
    EXPECT_EQ(driver.find(PartnerSheet::kAcceptId), nullptr);

    // A declined sign-in must not leave the client busy, or this one would fail as the second did.
    social->logIn({"public_profile"}, [&](SocialLoginResult r) { results.push_back(r); });
    driver.runUntilIdle();
    ASSERT_TRUE(driver.tapById(PartnerSheet::kAcceptId));
    // Accepting sends a request to the server, so the loop has to run until the answer comes back.
    // Declining needed no request, and running the UI until idle was enough.
    ASSERT_TRUE(loop.runUntil([&] { return results.size() == 3; }));
    EXPECT_FALSE(results[2].error.has_value());
    EXPECT_FALSE(results[2].token.empty());
}

TEST_F(SocialLoginUiTest, APartnerThatCannotSignInReportsAnErrorAndNoIdentity) {
    PartnerSheet::setAutomaticAnswer(PartnerSheet::Answer::accepted);
    // The fault answers the login request that follows the consent, so the failure comes after the
    // user has agreed.
    server_.queueFault(partnertests::partnerPath("social"), {{"kind", "status"}, {"status", 500}});
    auto social = makeSocial();
    const auto result = logIn(*social);
    ASSERT_TRUE(result.error.has_value());
    // An error and a cancellation are kept apart: the user did not back out here, the partner
    // failed.
    EXPECT_FALSE(result.cancelled);
    EXPECT_TRUE(result.userId.empty() && result.token.empty());
    EXPECT_FALSE(social->currentProfile().has_value());
}

TEST_F(SocialLoginUiTest, LinksGoThroughTheAddressOpenerAndPhotosThroughTheShareSheet) {
    auto social = makeSocial();
    std::vector<bool> shared;
    // No scheme is installed yet, so this link has to take the web address. The same call after
    // the next step has to take the app's own scheme.
    social->shareLink("https://game.test/invite?from=7",
                      [&](bool done) { shared.push_back(done); });
    opener->installedSchemes = {"friendly"};
    EXPECT_TRUE(social->isAppInstalled());
    social->shareLink("https://game.test/a b", [&](bool done) { shared.push_back(done); });
    ASSERT_TRUE(loop.runUntil([&] { return shared.size() == 2; }));
    EXPECT_EQ(shared, std::vector<bool>({true, true}));
    ASSERT_EQ(opener->opened.size(), 2u);
    // The colon, slashes, question mark and equals sign of the shared link are escaped, so its
    // from=7 stays part of u and does not become a parameter of the outer address.
    EXPECT_EQ(opener->opened[0],
              "https://friendly.test/share?u=https%3A%2F%2Fgame.test%2Finvite%3Ffrom%3D7");
    // A space becomes %20, not a plus sign.
    EXPECT_EQ(opener->opened[1], "friendly://share?u=https%3A%2F%2Fgame.test%2Fa%20b");

    const auto photo = ui::Image::solidColor(ui::Color::white(), {64, 48});
    social->sharePhoto(photo, [&](bool done) { shared.push_back(done); });
    driver.runUntilIdle();
    ASSERT_EQ(ui::Sheet::shownCount(), 1u);
    // Choosing the client's own place in the share sheet is what counts as shared; cancelling the
    // second sheet below reports false.
    ASSERT_TRUE(driver.tapById(ui::ShareSheet::buttonId(SocialClient::kSharePlaceId)));
    driver.runUntilIdle();
    ASSERT_EQ(shared.size(), 3u);
    EXPECT_TRUE(shared[2]);
    social->sharePhoto(photo, [&](bool done) { shared.push_back(done); });
    driver.runUntilIdle();
    ASSERT_TRUE(driver.tapById(ui::ShareSheet::kCancelId));
    driver.runUntilIdle();
    ASSERT_EQ(shared.size(), 4u);
    EXPECT_FALSE(shared[3]);

    social->service().channel().drain();
    const auto shares = callsNamed(server_, "social", "share");
    ASSERT_EQ(shares.size(), 3u);  // two links and the photo that was posted
    // The server lists calls oldest first, so the photo follows the two links. The cancelled photo
    // is not reported, which is why four attempts make three calls.
    EXPECT_EQ(shares[2]["body"]["arguments"],
              json({{"type", "photo"}, {"width", 64.0}, {"height", 48.0}}));
}

TEST_F(SocialLoginUiTest, TheFriendFinderOpensThroughTheAddressOpener) {
    auto social = makeSocial();
    std::optional<std::pair<bool, std::optional<Error>>> outcome;
    social->openFriendFinder(
        [&](bool opened, std::optional<Error> error) { outcome.emplace(opened, error); });
    ASSERT_TRUE(loop.runUntil([&] { return outcome.has_value(); }));
    EXPECT_TRUE(outcome->first);
    EXPECT_FALSE(outcome->second.has_value());
    EXPECT_EQ(opener->opened, std::vector<std::string>({"https://friendly.test/friends"}));

    // The opener now reports failure for what it is asked to open, though it still takes the
    // address.
    opener->opens = false;
    // Without the reset the wait below would end at once on the outcome of the first call.
    outcome.reset();
    social->openFriendFinder(
        [&](bool opened, std::optional<Error> error) { outcome.emplace(opened, error); });
    ASSERT_TRUE(loop.runUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(outcome->first);
    EXPECT_TRUE(outcome->second.has_value());
}

TEST_F(SocialLoginUiTest, CommunitySignInFollowsItsConsentAndReportsTextsOnly) {
    auto community = makeCommunity();
    std::optional<CommunityLoginResult> result;
    auto authorize = [&] {
        // Each call starts from an empty result, so the wait cannot end on the answer of the call
        // before.
        result.reset();
        community->authorize([&](CommunityLoginResult r) { result = std::move(r); });
        EXPECT_TRUE(loop.runUntil([&] { return result.has_value(); }));
    };

    authorize();  // before set-up
    EXPECT_FALSE(result->cancelled);
    // Three endings can be told apart: an error text, the cancelled flag, or neither of them after
    // success. Here the client has no identifiers yet, so it is the first.
    EXPECT_FALSE(result->error.empty());
    EXPECT_TRUE(result->userId.empty() && result->token.empty());

    community->initialise("app-51", "client-secret-0123456789");
    PartnerSheet::setAutomaticAnswer(PartnerSheet::Answer::declined);
    authorize();
    EXPECT_TRUE(result->cancelled);
    EXPECT_TRUE(result->userId.empty() && result->token.empty() && result->error.empty());

    PartnerSheet::setAutomaticAnswer(PartnerSheet::Answer::accepted);
    authorize();
    EXPECT_FALSE(result->cancelled);
    EXPECT_TRUE(result->error.empty()) << result->error;
    // Holds for an empty text as well, so the next line is needed to show that there are digits at
    // all.
    EXPECT_EQ(result->userId.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_FALSE(result->userId.empty());
    EXPECT_FALSE(result->token.empty());
    const auto logins = callsNamed(server_, "community", "login");
    // Three attempts were made but one request arrived: the one before set-up and the declined one
    // ended without asking the partner.
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0]["body"]["arguments"]["client_id"], "app-51");

    community->service().channel().drain();
    const std::string kept = fileText(community->service().journal());
    EXPECT_EQ(kept.find("client-secret-0123456789"), std::string::npos) << kept;
    EXPECT_EQ(kept.find(result->token), std::string::npos) << kept;

    // An address is claimed by its scheme: circle belongs to this client, while other is left for
    // someone else to handle.
    EXPECT_TRUE(community->handleOpenUrl("circle://auth?code=1"));
    EXPECT_FALSE(community->handleOpenUrl("other://auth"));
    // The opener's list of schemes is still empty. Being able to handle its own addresses does not
    // make the partner's app count as installed.
    EXPECT_FALSE(community->isAppInstalled());
    opener->installedSchemes = {"circle"};
    EXPECT_TRUE(community->isAppInstalled());
}

}  // namespace
}  // namespace platform::partners
