/*
 * Drives view animations with a hand-advanced clock and compares two values: the model, which
 * takes the new value as soon as the change block runs, and the presentation, which is what the
 * screen shows at that moment. The fixture supplies a visible window with one view and records
 * what the completion reports. Time moves when a test advances the driver, so values in mid-flight
 * can be checked exactly.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/runtime/MainLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using namespace platform;
using namespace platform::ui;
using std::chrono::milliseconds;

namespace {

// Members are built in order and destroyed in reverse, so the driver exists before the window and
// view and outlives them.
class AnimationTest : public ::testing::Test {
  protected:
    HeadlessDriver driver;
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<View> view = std::make_shared<View>(Rect{0, 0, 100, 100});
    // Empty until a completion has run, then the flag it was given. EXPECT_FALSE(finished)
    // therefore means "not called yet", while EXPECT_EQ(finished, false) means "called, and
    // interrupted".
    std::optional<bool> finished;

    void SetUp() override {
        window->makeKeyAndVisible();
        window->addSubview(view);
    }

    // The change block runs before run returns, so it may capture the parameters by reference. The
    // completion comes later from the loop, when they are gone, so it captures just the fixture.
    void animateAlpha(double to, double seconds, TimingFunction timing, bool fromCurrent = false) {
        AnimationOptions options;
        options.duration = seconds;
        options.timing = timing;
        options.beginFromCurrentState = fromCurrent;
        Animation::run(
            options, [&] { view->setAlpha(to); }, [this](bool f) { finished = f; });
    }
};

}  // namespace

TEST_F(AnimationTest, ModelChangesAtOnceAndPresentationFollowsTheCurve) {
    // Set outside a block, so it applies without animating and gives the curve its starting point.
    view->setAlpha(0);
    animateAlpha(1, 1.0, TimingFunction::linear());
    EXPECT_DOUBLE_EQ(view->alpha(), 1);
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0);
    driver.advance(milliseconds(250));
    EXPECT_NEAR(view->presentationAlpha(), 0.25, 1e-6);
    driver.advance(milliseconds(500));
    EXPECT_NEAR(view->presentationAlpha(), 0.75, 1e-6);
    EXPECT_FALSE(finished);
    driver.advance(milliseconds(250));
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 1);
    EXPECT_EQ(finished, true);
    EXPECT_FALSE(view->hasAnimations());
}

TEST_F(AnimationTest, CurvesReachTheirEndStates) {
    struct Case {
        const char* name;
        TimingFunction timing;
        bool aheadOfLinearAtQuarter;
    };
    // At 100 of 400 ms a linear move from 50 to 150 would be at 50 + 100 / 4 = 75, so an x above
    // 75 is ahead of linear.
    std::vector<Case> cases = {{"ease out", TimingFunction::easeOut(), true},
                               {"spring", TimingFunction::spring(0.7, 0.1), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        finished.reset();
        // Puts the view back without animation; otherwise the second curve would start at 150 and
        // have nowhere to go.
        view->setCenter({50, 50});
        Animation::run(
            {0.4, 0, c.timing, false},
            [&] {
                view->setCenter({150, 50});
            },
            [this](bool f) { finished = f; });
        driver.advance(milliseconds(100));
        double x = view->presentationCenter().x;
        EXPECT_EQ(x > 75, c.aheadOfLinearAtQuarter) << x;
        driver.advance(milliseconds(300));
        EXPECT_EQ(view->presentationCenter(), (Point{150, 50}));
        EXPECT_EQ(finished, true);
    }
}

TEST_F(AnimationTest, TransformAnimatesAndFrameFollows) {
    Animation::run({1.0, 0, TimingFunction::linear(), false},
                   [&] { view->setTransform(Transform::translation(0, -100)); });
    driver.advance(milliseconds(500));
    EXPECT_NEAR(view->presentationTransform().ty, -50, 1e-6);
    EXPECT_NEAR(view->presentationFrame().y(), -50, 1e-6);
    // The model frame already has the full offset while the one on screen is halfway.
    EXPECT_EQ(view->frame().y(), -100);
}

TEST_F(AnimationTest, PausedAnimationsStandStillAndResumeWhereTheyStopped) {
    view->setAlpha(0);
    animateAlpha(1, 1.0, TimingFunction::linear());
    driver.advance(milliseconds(400));
    view->pauseAnimations();
    // Paused time does not count: 400 + 300 + 300 ms of running time make up the full second,
    // whatever passes in between.
    driver.advance(milliseconds(5000));
    EXPECT_NEAR(view->presentationAlpha(), 0.4, 1e-6);
    EXPECT_FALSE(finished);
    view->resumeAnimations();
    driver.advance(milliseconds(300));
    EXPECT_NEAR(view->presentationAlpha(), 0.7, 1e-6);
    driver.advance(milliseconds(300));
    EXPECT_EQ(finished, true);
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 1);
}

TEST_F(AnimationTest, ReplacingAnimationStartsFromModelOrScreenAndReportsInterruption) {
    for (bool fromCurrent : {false, true}) {
        SCOPED_TRACE(fromCurrent ? "from current state" : "from model");
        view->setAlpha(0);
        animateAlpha(1, 1.0, TimingFunction::linear());
        driver.advance(milliseconds(500));
        std::optional<bool> first = std::nullopt;
        // In the second round the flag still holds true from the first. Emptying it makes sure the
        // value read below comes from the block being interrupted.
        std::swap(first, finished);
        animateAlpha(0, 1.0, TimingFunction::linear(), fromCurrent);
        // Delivers the pending completion without moving the animation on, as the value checked
        // below is still the starting one.
        driver.runUntilIdle();
        // The first block's completion learns it did not finish.
        EXPECT_EQ(finished, false);
        finished.reset();
        // At the moment of replacement the model is at 1 and the screen at 0.5; the option picks
        // which of them the new animation starts from.
        EXPECT_NEAR(view->presentationAlpha(), fromCurrent ? 0.5 : 1.0, 1e-6);
        driver.advance(milliseconds(1000));
        EXPECT_EQ(finished, true);
        EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0);
    }
}

TEST_F(AnimationTest, DelayZeroDurationAndRemoval) {
    view->setAlpha(0);
    // The options are duration, then delay. At 400 ms the delay still holds the old value; at 750
    // ms the animation is 250 of its 500 ms in, so alpha is 0.5; at 1000 ms it ends.
    Animation::run(
        {0.5, 0.5, TimingFunction::linear(), false}, [&] { view->setAlpha(1); },
        [this](bool f) { finished = f; });
    driver.advance(milliseconds(400));
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0);
    driver.advance(milliseconds(350));
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 1e-6);
    driver.advance(milliseconds(250));
    EXPECT_EQ(finished, true);

    // No duration: applied at once, completion on the next loop turn.
    finished.reset();
    Animation::run(
        0, [&] { view->setAlpha(0.3); }, [this](bool f) { finished = f; });
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0.3);
    EXPECT_FALSE(finished);
    driver.runUntilIdle();
    EXPECT_EQ(finished, true);

    // Removing jumps to the model value and reports false.
    finished.reset();
    animateAlpha(1, 1.0, TimingFunction::linear());
    driver.advance(milliseconds(100));
    view->removeAllAnimations();
    driver.runUntilIdle();
    EXPECT_EQ(finished, false);
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 1);
}

TEST_F(AnimationTest, BlockWithSeveralViewsCompletesAfterTheLast) {
    auto other = std::make_shared<View>(Rect{0, 0, 10, 10});
    window->addSubview(other);
    int calls = 0;
    // Both changes share one completion. It must not have run at 299 ms, must run at 300 ms, and
    // must not run again for the second view.
    Animation::run(
        0.3,
        [&] {
            view->setAlpha(0.5);
            other->setCenter({100, 100});
        },
        [&](bool f) {
            ++calls;
            EXPECT_TRUE(f);
        });
    driver.advance(milliseconds(299));
    EXPECT_EQ(calls, 0);
    driver.advance(milliseconds(1));
    EXPECT_EQ(calls, 1);
    driver.advance(milliseconds(1000));
    EXPECT_EQ(calls, 1);
}
