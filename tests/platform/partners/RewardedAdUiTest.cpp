// Rewarded ads from the ads partner endpoint, shown full-screen in the headless UI with the
// countdown on the test clock.

#include <gtest/gtest.h>

#include "platform/partners/AdView.h"
#include "platform/partners/AdsClient.h"
#include "platform/partners/PartnerClassRegistration.h"
#include "platform/runtime/NotificationCenter.h"
#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/platform/partners/PartnerTestSupport.h"
#include "tests/support/ScopedContainer.h"

namespace platform::partners {
namespace {

using json = nlohmann::json;
using namespace std::chrono_literals;
using partnertests::callsNamed;
using partnertests::settingsFor;

// What the ad told its delegate, in order.
class RecordingDelegate : public RewardedAdDelegate {
  public:
    std::vector<std::string> events;
    // Holds the last reward given. Having no value means that no reward came, which the tests for
    // an early close rely on.
    std::optional<AdReward> reward;
    std::optional<Error> loadError;

    void adDidLoad(RewardedAd&) override { events.push_back("loaded"); }
    void adDidFailToLoad(RewardedAd&, const Error& error) override {
        events.push_back("failedToLoad");
        loadError = error;
    }
    void adDidDisplay(RewardedAd&) override { events.push_back("displayed"); }
    void adDidRewardUser(RewardedAd&, const AdReward& given) override {
        events.push_back("rewarded");
        reward = given;
    }
    void adDidHide(RewardedAd&) override { events.push_back("hidden"); }
};

// One server process serves the whole suite, while the client, the ad, the delegate and the
// container are new for each test. The members are built in the order they are declared, so the
// container exists before the client is made and the client before the ad that is taken from it.
class RewardedAdUiTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server_.start(); }
    static void TearDownTestSuite() { server_.stop(); }
    void SetUp() override {
        // The server outlives the single test, so its record of received calls is emptied here.
        // Otherwise counts such as one reward per test would include calls of earlier tests.
        server_.control("DELETE", "partners");
        ad->setDelegate(delegate);
    }

    void initialise() {
        // The outer optional tells whether the completion ran, the inner one carries its error. A
        // set outer value with an empty inner one is success.
        std::optional<std::optional<Error>> done;
        ads.initialise({"sdk-key-0123456789", "max", {}, true},
                       [&](std::optional<Error> error) { done = error; });
        ASSERT_TRUE(loop.runUntil([&] { return done.has_value(); }));
        ASSERT_FALSE(done->has_value()) << (*done)->message;
    }
    void loadAd() {
        // The list may already hold events of an earlier ad, so the wait is for growth and not for
        // a first event. This is what lets a test call loadAd() twice.
        const auto before = delegate->events.size();
        ad->load();
        ASSERT_TRUE(loop.runUntil([&] { return delegate->events.size() > before; }));
        ASSERT_EQ(delegate->events.back(), "loaded");
        ASSERT_TRUE(ad->isReady());
    }
    std::string countdownText() const {
        // A cast of a null pointer gives null, so a missing label and an element of another type
        // both read as empty text and fail the comparison in the test instead of crashing it.
        auto* label = dynamic_cast<ui::Label*>(driver.find(AdView::kCountdownId));
        return label ? label->text() : std::string();
    }
    // Lets calls still on their way to the partner finish and then runs the UI until it has no
    // more to do. Tests call it before counting what the server received, as those calls do not
    // hold up the ad.
    void settle() {
        ads.service().channel().drain();
        driver.runUntilIdle();
    }

    static testsupport::PublisherServerProcess server_;
    testsupport::ScopedContainer container;
    ui::HeadlessDriver driver;
    MainLoop& loop = MainLoop::shared();
    AdsClient ads{settingsFor(server_, "ads")};
    std::shared_ptr<RewardedAd> ad = ads.rewardedAd("unit-1");
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

// A static data member that is not inline needs this one definition outside the class. The process
// itself starts only in SetUpTestSuite.
testsupport::PublisherServerProcess RewardedAdUiTest::server_;

TEST_F(RewardedAdUiTest, TheAdCoversTheWindowsTheSdkFloatsOverTheGame) {
    initialise();
    loadAd();
    auto floating = std::make_shared<ui::Window>();
    floating->setLevel(ui::WindowLevel::alert + 1000);  // where the floating ball sits
    floating->setHidden(false);
    ad->show("level_end", "", [](AdShowOutcome) {});
    driver.runUntilIdle();
    ASSERT_NE(driver.find(AdView::kCloseId), nullptr);
    // The last window in the list is the topmost one. The floating window was shown first and far
    // above the alert level, so the ad has to go higher still to cover it.
    EXPECT_NE(ui::Screen::shared().windows().back(), floating.get());
    ASSERT_TRUE(driver.tapById(AdView::kCloseId));
    settle();
}

TEST_F(RewardedAdUiTest, AShownAdCountsDownRewardsAndClosesWithOneCompletion) {
    initialise();
    loadAd();
    EXPECT_EQ(ads.rewardedAd("unit-1"), ad);  // one ad object per unit
    const int countdown = ad->countdownSeconds();
    // Two seconds are the least that leave a step between the start of the countdown and its last
    // second, which are checked separately below.
    ASSERT_GE(countdown, 2);

    std::vector<AdShowOutcome> outcomes;
    ad->show("level_end", R"({"user_id":"42"})", [&](AdShowOutcome o) { outcomes.push_back(o); });
    driver.runUntilIdle();
    EXPECT_EQ(ad->state(), RewardedAdState::showing);
    ASSERT_NE(driver.find(AdView::kCloseId), nullptr);
    EXPECT_EQ(countdownText(), "Reward in " + std::to_string(countdown) + " s");

    // Stops one second short of the end: a countdown of 5 advances by 4 and must show 1, still
    // without a reward.
    driver.advance(std::chrono::seconds(countdown - 1));
    EXPECT_EQ(countdownText(), "Reward in 1 s");
    EXPECT_FALSE(delegate->reward.has_value());
    driver.advance(1s);
    ASSERT_TRUE(delegate->reward.has_value());
    EXPECT_EQ(delegate->reward->label, "coins");
    EXPECT_EQ(delegate->reward->amount, 10);
    EXPECT_EQ(countdownText(), "Reward earned: 10 coins");
    driver.advance(10s);  // the countdown is over: no second reward
    // Earning the reward does not complete the show. The completion waits for the ad to close, so
    // it can report both facts at once.
    EXPECT_TRUE(outcomes.empty());

    ASSERT_TRUE(driver.tapById(AdView::kCloseId));
    settle();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].displayed);
    EXPECT_TRUE(outcomes[0].rewarded);
    EXPECT_FALSE(outcomes[0].error.has_value());
    EXPECT_EQ(delegate->events,
              std::vector<std::string>({"loaded", "displayed", "rewarded", "hidden"}));
    EXPECT_EQ(ad->state(), RewardedAdState::idle);  // used up
    EXPECT_EQ(driver.find(AdView::kCloseId), nullptr);

    const auto rewards = callsNamed(server_, "ads", "reward");
    ASSERT_EQ(rewards.size(), 1u);
    // The custom data arrives as the same text that was given to show(), not parsed into an
    // object, although it happens to be JSON.
    EXPECT_EQ(rewards[0]["body"]["arguments"]["custom_data"], R"({"user_id":"42"})");
    EXPECT_EQ(rewards[0]["body"]["arguments"]["placement"], "level_end");
    EXPECT_EQ(callsNamed(server_, "ads", "impression").size(), 1u);
    const auto closes = callsNamed(server_, "ads", "close");
    ASSERT_EQ(closes.size(), 1u);
    // The close call repeats whether the reward was earned, so the partner hears of it in the
    // reward call and here.
    EXPECT_EQ(closes[0]["body"]["arguments"]["rewarded"], true);
    // The app's key went to the partner, and only masked into the journal.
    EXPECT_EQ(callsNamed(server_, "ads", "initialise")[0]["body"]["arguments"]["sdk_key"],
              "sdk-key-0123456789");
    EXPECT_EQ(ads.service().journal().entries()[0]["arguments"]["sdk_key"], "sdk-***");
}

TEST_F(RewardedAdUiTest, ClosingBeforeTheCountdownEndsEarnsNothing) {
    initialise();
    loadAd();
    std::vector<AdShowOutcome> outcomes;
    ad->show(std::nullopt, "", [&](AdShowOutcome o) { outcomes.push_back(o); });
    // One second is short of the countdown, which another test requires to be at least two.
    driver.advance(1s);
    ASSERT_TRUE(driver.tapById(AdView::kCloseId));
    // Runs the clock well past the moment the reward would have come. A countdown that kept going
    // after the close would show up as a reward below.
    driver.advance(60s);
    settle();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].displayed);
    EXPECT_FALSE(outcomes[0].rewarded);
    EXPECT_FALSE(delegate->reward.has_value());
    EXPECT_TRUE(callsNamed(server_, "ads", "reward").empty());

    // The next ad loads and shows as the first did.
    loadAd();
    ad->show(std::nullopt, "", [&](AdShowOutcome o) { outcomes.push_back(o); });
    driver.runUntilIdle();
    ASSERT_NE(driver.find(AdView::kCloseId), nullptr);
    // Closing from code has to end the show as the button does, with one more completion; the list
    // still holds the first ad's outcome, hence two.
    ad->close();
    driver.runUntilIdle();
    EXPECT_EQ(outcomes.size(), 2u);
}

TEST_F(RewardedAdUiTest, AShowWhileOneRunsFailsAtOnceAndLeavesTheFirstAlone) {
    initialise();
    loadAd();
    std::vector<AdShowOutcome> first, second;
    ad->show(std::nullopt, "a", [&](AdShowOutcome o) { first.push_back(o); });
    // Follows directly, before the UI has run, so the first show has to count as running from the
    // moment it was called.
    ad->show(std::nullopt, "b", [&](AdShowOutcome o) { second.push_back(o); });
    driver.runUntilIdle();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_FALSE(second[0].displayed);
    ASSERT_TRUE(second[0].error.has_value());
    EXPECT_EQ(second[0].error->code, static_cast<long>(PartnerErrorCode::notReady));
    EXPECT_EQ(second[0].error->message, "an ad is showing already");
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(ad->state(), RewardedAdState::showing);

    driver.advance(std::chrono::seconds(ad->countdownSeconds()));
    ASSERT_TRUE(driver.tapById(AdView::kCloseId));
    settle();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_TRUE(first[0].rewarded);
    // Still one: the end of the first ad must not complete the refused show a second time.
    EXPECT_EQ(second.size(), 1u);
    // Finding a and not b shows that the refused call did not replace the data of the ad on the
    // screen.
    EXPECT_EQ(callsNamed(server_, "ads", "reward")[0]["body"]["arguments"]["custom_data"], "a");
}

TEST_F(RewardedAdUiTest, NoReadyAdMeansAnImmediateFailureAndNothingOnTheScreen) {
    // Neither initialise() nor loadAd() ran in this test, so the ad has nothing to show.
    std::vector<AdShowOutcome> outcomes;
    ad->show(std::nullopt, "", [&](AdShowOutcome o) { outcomes.push_back(o); });
    driver.runUntilIdle();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].displayed);
    EXPECT_TRUE(outcomes[0].error.has_value());
    EXPECT_EQ(driver.find(AdView::kCloseId), nullptr);

    // Before the client is initialised an ad cannot load.
    ad->load();
    // A failed load is told to the delegate, not returned by load(), so the loop has to run until
    // the event arrives.
    ASSERT_TRUE(loop.runUntil([&] { return !delegate->events.empty(); }));
    EXPECT_EQ(delegate->events.back(), "failedToLoad");
    EXPECT_EQ(ad->state(), RewardedAdState::idle);
}

TEST_F(RewardedAdUiTest, APartnerWithNoAdMakesTheLoadFail) {
    initialise();
    // Pairs each way the partner can fail with the code the delegate must get: an HTTP error
    // status, a refusal in a proper answer, and an answer that is not JSON.
    const struct {
        json fault;
        PartnerErrorCode code;
    } cases[] = {
        {{{"kind", "status"}, {"status", 500}}, PartnerErrorCode::httpStatus},
        {{{"kind", "error"}, {"text", "no fill"}}, PartnerErrorCode::refused},
        {{{"kind", "non_json"}}, PartnerErrorCode::malformedAnswer},
    };
    for (const auto& c : cases) {
        server_.queueFault(partnertests::partnerPath("ads"), c.fault);
        // Emptied so that the wait below ends on this load's event and the comparison can ask for
        // exactly one.
        delegate->events.clear();
        ad->load();
        ASSERT_TRUE(loop.runUntil([&] { return !delegate->events.empty(); }));
        EXPECT_EQ(delegate->events, std::vector<std::string>({"failedToLoad"})) << c.fault;
        ASSERT_TRUE(delegate->loadError.has_value());
        // The delegate keeps its last error between rounds, but the three codes differ, so one
        // left from the round before would not match.
        EXPECT_EQ(delegate->loadError->code, static_cast<long>(c.code)) << c.fault;
        EXPECT_EQ(ad->state(), RewardedAdState::idle);
    }
    loadAd();  // and the next load, with no fault, succeeds
}

TEST_F(RewardedAdUiTest, TheAdsClientWorksThroughItsRegisteredName) {
    ClassRegistry registry;
    // A client of its own, set up through the registry. The fixture's client stays uninitialised
    // here, so the test cannot succeed by way of it.
    auto client = std::make_shared<AdsClient>(settingsFor(server_, "ads"));
    PartnerClassRegistration::add("TestAds", client, registry);
    std::vector<json> events, outcomes, setUp;
    auto eventToken = NotificationCenter::shared().addObserver(
        "test.ads.events", [&](const json& o) { events.push_back(o); });
    auto outcomeToken = NotificationCenter::shared().addObserver(
        "test.ads.shown", [&](const json& o) { outcomes.push_back(o); });
    auto setUpToken = NotificationCenter::shared().addObserver(
        "test.ads.ready", [&](const json& o) { setUp.push_back(o); });

    // Callers by name cannot pass a callback, so they pass the name of a notification as an
    // argument and the answer is posted under it as JSON.
    registry.perform(
        "TestAds", "initialise",
        {{{"sdk_key", "sdk-key-0123456789"}, {"mediation_provider", "max"}}, "test.ads.ready"});
    ASSERT_TRUE(loop.runUntil([&] { return !setUp.empty(); }));
    EXPECT_TRUE(setUp[0]["error"].is_null());
    // Has to come before the load, or the loaded event would be posted with no one listening for
    // this unit.
    registry.perform("TestAds", "listenToRewardedAd", {"unit-2", "test.ads.events"});
    registry.perform("TestAds", "loadRewardedAd", {"unit-2"});
    ASSERT_TRUE(loop.runUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events[0], json({{"unit", "unit-2"}, {"event", "loaded"}}));
    EXPECT_EQ(registry.perform("TestAds", "isRewardedAdReady", {"unit-2"}), json(true));

    // The null stands for no placement, as std::nullopt does in the direct call.
    registry.perform("TestAds", "showRewardedAd", {"unit-2", nullptr, "data", "test.ads.shown"});
    // Asking the client for the same unit gives the ad object that is on the screen, so its
    // countdown is the one to wait out.
    driver.advance(std::chrono::seconds(client->rewardedAd("unit-2")->countdownSeconds()));
    ASSERT_TRUE(driver.tapById(AdView::kCloseId));
    driver.runUntilIdle();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0], json({{"displayed", true}, {"rewarded", true}, {"error", nullptr}}));
    std::vector<std::string> names;
    for (const auto& event : events) {
        names.push_back(event["event"]);
    }
    EXPECT_EQ(names, std::vector<std::string>({"loaded", "displayed", "rewarded", "hidden"}));
}

}  // namespace
}  // namespace platform::partners
