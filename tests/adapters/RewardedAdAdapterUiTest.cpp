// The rewarded-ad adapter over the ads client and publisher-server's ads endpoint, shown in the
// headless UI on the test clock: set-up, one answer per show, and the load retries.

#include <gtest/gtest.h>

#include "adapters/PartnerBridges.h"
#include "adapters/RewardedAdAdapter.h"
#include "platform/partners/AdView.h"
#include "platform/partners/AdsClient.h"
#include "platform/partners/PartnerClassRegistration.h"
#include "platform/ui/HeadlessDriver.h"
#include "tests/adapters/AdapterTestSupport.h"

namespace sdk {
namespace {

using namespace std::chrono_literals;
using partnertests::callsNamed;
using platform::partners::AdView;

// Each test registers its own adapter under the class name from the SDK's strings, drives it
// through the static RewardedAdBridge functions, and judges the result by the calls that the
// server recorded. The server process is shared by the suite; the client, adapter and answers are
// new for each test.
class RewardedAdAdapterUiTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server_.start(); }
    static void TearDownTestSuite() { server_.stop(); }
    // The server outlives the single test, so its recorded calls and queued faults are cleared
    // first. A leftover fault would fail a load in the next test, and leftover calls would spoil
    // the counts.
    void SetUp() override {
        server_.control("DELETE", "partners");
        server_.control("DELETE", "faults");
        RewardedAdAdapter::registerAs(className(), adapter);
    }
    // The registry is shared by the process, while the adapter's consent callback captures this
    // fixture. Taking the name out here keeps a later bridge call from reaching an adapter whose
    // fixture is gone.
    void TearDown() override { platform::ClassRegistry::shared().unregisterClass(className()); }

    static std::string className() {
        return entryText(adaptertests::strings().rewardedAdAdapterClassName);
    }
    // Sends off the client's waiting calls, then runs the UI work until none is left, so that a
    // count read afterwards is not short of a call still under way.
    void settle() {
        ads->service().channel().drain();
        driver.runUntilIdle();
    }
    // Not a plain read: it settles first, so it also runs whatever is due on the loop. The count
    // covers the whole test, not the time since the last call.
    std::size_t loads() {
        settle();
        return callsNamed(server_, "ads", "load").size();
    }
    // Set up through the bridge, as the tracking hub does, and wait for the first ad.
    void setUpAndLoad() {
        RewardedAdBridge::setUpWithSdkKey("sdk-key-0123456789", "unit-1", json::array());
        // The ad becomes ready through work on the loop, so the loop has to run while waiting. A
        // failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(loop.runUntil([&] { return ads->rewardedAd("unit-1")->isReady(); }));
    }
    // Returns the answers of all shows so far in the test, not just this one's. A show that is
    // still open adds nothing yet.
    std::vector<bool> showThroughBridge(const std::string& data) {
        RewardedAdBridge::showRewardedAdWithCustomData(data,
                                                       [this](bool r) { answers.push_back(r); });
        driver.runUntilIdle();
        return answers;
    }

    using json = nlohmann::json;
    static testsupport::PublisherServerProcess server_;
    testsupport::ScopedContainer container;
    platform::ui::HeadlessDriver driver;
    platform::MainLoop& loop = platform::MainLoop::shared();
    // Declared before the adapter, whose initialiser uses it; members are built in the order of
    // declaration.
    std::shared_ptr<platform::partners::AdsClient> ads =
        std::make_shared<platform::partners::AdsClient>(partnertests::settingsFor(server_, "ads"));
    // Empty means that the player was never asked. The adapter's callback reads it at the time of
    // the call, so a test can still set it before the set-up.
    std::optional<bool> consent;
    std::shared_ptr<RewardedAdAdapter> adapter =
        std::make_shared<RewardedAdAdapter>(ads, [this] { return consent; });
    std::vector<bool> answers;
};

testsupport::PublisherServerProcess RewardedAdAdapterUiTest::server_;

TEST_F(RewardedAdAdapterUiTest, TheAdNetworkSettingsAreSetBeforeTheProviderStartsWhenPresent) {
    const std::string settingsName = entryText(adaptertests::strings().adNetworkSettingsClassName);
    ASSERT_FALSE(settingsName.empty());
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "with the ad network" : "without it");
        server_.control("DELETE", "partners");
        auto client = std::make_shared<platform::partners::AdsClient>(
            partnertests::settingsFor(server_, "ads"));
        // A set-up starts its provider only once, so each round needs a new client and adapter.
        // This one takes the place of the adapter that SetUp registered.
        auto fresh = std::make_shared<RewardedAdAdapter>(client, [] { return std::nullopt; });
        RewardedAdAdapter::registerAs(className(), fresh);
        if (present) {
            platform::partners::PartnerClassRegistration::add(settingsName,
                                                              client->adNetworkSettings());
        }
        RewardedAdBridge::setUpWithSdkKey("sdk-key-0123456789", "unit-1", json::array());
        client->service().channel().drain();
        // Removed before the ASSERT below can end the test, so the settings never stay behind in
        // the shared registry. In the round without them nothing was registered under the name.
        platform::ClassRegistry::shared().unregisterClass(settingsName);

        std::vector<json> expected;
        if (present) {
            expected.push_back({{"call", "adNetworkSettings"},
                                {"arguments", {{"data_processing_options", json::array()}}}});
            expected.push_back({{"call", "adNetworkSettings"},
                                {"arguments", {{"advertiser_tracking_enabled", true}}}});
        }
        const auto calls = adaptertests::received(server_, "ads");
        // Strictly greater, because the line after next reads the call just past the expected
        // ones. With the network that is index 2, after two settings calls; without it, index 0.
        ASSERT_GT(calls.size(), expected.size());
        EXPECT_EQ(std::vector<json>(calls.begin(), calls.begin() + expected.size()), expected);
        EXPECT_EQ(calls[expected.size()]["call"], "initialise");
    }
}

TEST_F(RewardedAdAdapterUiTest, SetUpTellsTheProviderOnceAndLoadsTheFirstAd) {
    consent = true;
    setUpAndLoad();
    RewardedAdBridge::setUpWithSdkKey("sdk-key-0123456789", "unit-1", json::array());
    settle();
    const auto initialised = callsNamed(server_, "ads", "initialise");
    ASSERT_EQ(initialised.size(), 1u) << "a second set-up starts nothing";
    EXPECT_EQ(initialised[0]["body"]["arguments"]["mediation_provider"], "max");
    EXPECT_EQ(initialised[0]["body"]["arguments"]["user_consent"], true);
    // One load for two set-ups: the second neither starts the provider again nor asks for another
    // ad.
    EXPECT_EQ(loads(), 1u);
}

TEST_F(RewardedAdAdapterUiTest, EachShowGetsExactlyOneAnswer) {
    setUpAndLoad();

    // A second show while the first runs is refused at once; closing before the reward is a no.
    showThroughBridge("first");
    // The single entry is the refusal of the second show. The first is still on screen and has not
    // answered, or there would be two entries.
    EXPECT_EQ(showThroughBridge("second"), std::vector<bool>{false});
    ASSERT_TRUE(driver.tapById(AdView::kCloseId));
    settle();
    EXPECT_EQ(answers, std::vector<bool>({false, false}));

    // The next ad loaded after the close; watching it to the end earns the reward, once.
    ASSERT_TRUE(loop.runUntil([&] { return ads->rewardedAd("unit-1")->isReady(); }));
    // Taken from the ad itself, so the test keeps working when the length of the countdown
    // changes.
    const int countdown = ads->rewardedAd("unit-1")->countdownSeconds();
    showThroughBridge(R"({"user_id":"42"})");
    driver.advance(std::chrono::seconds(countdown));
    ASSERT_TRUE(driver.tapById(AdView::kCloseId));
    settle();
    EXPECT_EQ(answers, std::vector<bool>({false, false, true}));
    // Entry 0 is the first reward of the whole test. Had the show that was closed early earned
    // one, its data "first" would be found here instead.
    EXPECT_EQ(callsNamed(server_, "ads", "reward")[0]["body"]["arguments"]["custom_data"],
              R"({"user_id":"42"})");
}

// No set-up is made here at all, so there is no ad to show, and the answer comes without any wait
// for a load.
TEST_F(RewardedAdAdapterUiTest, AShowBeforeAnyAdLoadedAnswersNoAtOnce) {
    EXPECT_EQ(showThroughBridge("early"), std::vector<bool>{false});
}

TEST_F(RewardedAdAdapterUiTest, AFailedLoadIsRetriedAfterDoublingDelaysUpToSixtyFourSeconds) {
    // Switched before the set-up, so that every retry timer of this test is started on the clock
    // that driver.advance moves.
    loop.useTestClock();
    setUpAndLoad();
    // The show's impression and close reports, then seven loads fail; the eighth load succeeds.
    server_.queueFault(partnertests::partnerPath("ads"), {{"kind", "status"}, {"status", 500}}, 9);
    showThroughBridge("x");
    ASSERT_TRUE(driver.tapById(AdView::kCloseId));  // the close loads the next ad
    ASSERT_TRUE(loop.runUntil([&] { return adapter->retryAttempt() == 1; }));
    // The delay after failure n is 2 to the power n seconds, held at 64 from the sixth on: failure
    // 3 waits 8, failure 6 waits 64, and failure 7 waits 64 instead of 128.
    const std::vector<long> delays{2, 4, 8, 16, 32, 64, 64};
    for (std::size_t failure = 1; failure <= delays.size(); ++failure) {
        SCOPED_TRACE(failure);
        const auto before = loads();
        // Stops one millisecond short of the delay. For failure 3 the clock moves 7.999 seconds
        // and no load may go out; the last millisecond then fires the retry.
        driver.advance(std::chrono::seconds(delays[failure - 1]) - 1ms);
        EXPECT_EQ(loads(), before) << "retried too early";
        driver.advance(1ms);
        if (failure < delays.size()) {
            // Waits until the next failure is counted before the clock moves again. Advancing
            // earlier would spend time that the next delay has not begun to measure.
            ASSERT_TRUE(loop.runUntil([&] { return adapter->retryAttempt() == int(failure + 1); }));
        } else {
            // The seventh retry is the eighth load. The faults are used up by then, so it ends in
            // a ready ad and not in another failure.
            ASSERT_TRUE(loop.runUntil([&] { return ads->rewardedAd("unit-1")->isReady(); }));
        }
    }
    // A load that succeeds puts the count back to zero, so a later failure starts again at 2
    // seconds and not at 64.
    EXPECT_EQ(adapter->retryAttempt(), 0);
    EXPECT_EQ(adapter->nextRetryDelay(), std::chrono::seconds(2));
}

}  // namespace
}  // namespace sdk
