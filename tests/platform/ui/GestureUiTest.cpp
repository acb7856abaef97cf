/*
 * Sends synthetic touches through a visible window and checks which recogniser, button or scroll
 * view reacts. The driver supplies both the positions and the clock, so speed and waiting time are
 * part of each gesture. Touches are given in window coordinates while views are placed in their
 * parent's, and the pad starts 100 points down, so a point on the pad has a window y that is 100
 * larger.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

using namespace platform::ui;
using std::chrono::milliseconds;
using State = GestureRecognizer::State;

namespace {

class GestureUiTest : public ::testing::Test {
  protected:
    HeadlessDriver driver;
    std::shared_ptr<Window> window = std::make_shared<Window>();
    std::shared_ptr<View> pad = std::make_shared<View>(Rect{0, 100, 390, 400});

    void SetUp() override {
        window->makeKeyAndVisible();
        window->addSubview(pad);
    }
};

}  // namespace

TEST_F(GestureUiTest, TapCountNeedsQuickTapsCloseTogether) {
    int triple = 0;
    pad->addGestureRecognizer(
        std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++triple; }, 3));
    struct Case {
        const char* name;
        milliseconds gap;
        Point second;
        int expected;
    };
    std::vector<Case> cases = {{"three quick taps", milliseconds(100), {100, 200}, 1},
                               {"too slow", milliseconds(400), {100, 200}, 0},
                               {"quick but moved", milliseconds(100), {300, 400}, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recogniser is shared by the cases, so the count starts again here, and the wait at
        // the end keeps leftover taps from joining the next case.
        triple = 0;
        driver.tap({100, 200});
        driver.advance(c.gap);
        driver.tap(c.second);
        driver.advance(c.gap);
        driver.tap(c.second);
        EXPECT_EQ(triple, c.expected);
        driver.advance(milliseconds(1000));  // let a pending sequence time out
    }
}

TEST_F(GestureUiTest, LongPressBeginsAfterItsDurationAndCancelsTheButton) {
    int taps = 0;
    std::vector<State> states;
    auto button = std::make_shared<Button>(Rect{50, 50, 100, 50});
    button->onTap([&] { ++taps; });
    pad->addSubview(button);
    // The recogniser sits on the pad, the button's parent, so the same touch reaches both and the
    // long press has to take it from the button.
    pad->addGestureRecognizer(std::make_shared<LongPressGestureRecognizer>(
        [&](GestureRecognizer& g) { states.push_back(g.state()); }));

    // The button covers (50, 150) to (150, 200) in the window, so this is its middle. The press
    // must not have begun at 400 ms and must have by 600 ms.
    driver.touchDown({100, 175});
    driver.advance(milliseconds(400));
    EXPECT_TRUE(states.empty());
    EXPECT_TRUE(button->isHighlighted());
    driver.advance(milliseconds(200));
    EXPECT_EQ(states, std::vector<State>{State::began});
    EXPECT_FALSE(button->isHighlighted());
    driver.touchUp({100, 175});
    EXPECT_EQ(states, (std::vector<State>{State::began, State::ended}));
    EXPECT_EQ(taps, 0);

    driver.tap({100, 175});  // a plain tap is still the button's
    EXPECT_EQ(taps, 1);
}

TEST_F(GestureUiTest, PanMovesAViewWithTheFinger) {
    auto ball = std::make_shared<View>(Rect{0, 0, 60, 60});
    pad->addSubview(ball);
    Point start;
    // Capturing the local pointer by reference avoids a cycle: the ball keeps the recogniser,
    // which keeps this handler, so a copied shared pointer would keep the ball alive.
    ball->addGestureRecognizer(std::make_shared<PanGestureRecognizer>([&](GestureRecognizer& g) {
        auto& pan = static_cast<PanGestureRecognizer&>(g);
        if (pan.state() == State::began) {
            start = ball->center();
        }
        Point t = pan.translationIn(ball.get());
        // The translation is the total since the touch went down, so it is added to the remembered
        // centre; adding it to the current centre would count earlier steps again.
        ball->setCenter(start + t);
    }));
    driver.drag({30, 130}, {230, 330}, milliseconds(500));
    // The centre goes from (30, 30) by the full (200, 200), so the travel made before the pan was
    // recognised counts too.
    EXPECT_EQ(ball->center(), (Point{230, 230}));
    // A small move never begins a pan.
    driver.drag({230, 330}, {235, 333}, milliseconds(100));
    EXPECT_EQ(ball->center(), (Point{230, 230}));
}

TEST_F(GestureUiTest, SwipeRecognisesOnlyItsDirections) {
    std::vector<SwipeDirection> seen;
    // The wanted directions are flags joined into one mask, while the handler reads back the
    // single direction that was seen.
    auto swipe = std::make_shared<SwipeGestureRecognizer>(
        [&](GestureRecognizer& g) {
            seen.push_back(static_cast<SwipeGestureRecognizer&>(g).recognizedDirection());
        },
        swipeLeft | swipeUp);
    pad->addGestureRecognizer(swipe);
    driver.drag({300, 300}, {100, 300}, milliseconds(200));   // left
    driver.drag({100, 300}, {300, 300}, milliseconds(200));   // right: not asked for
    driver.drag({200, 450}, {200, 200}, milliseconds(200));   // up
    driver.drag({300, 300}, {100, 300}, milliseconds(2000));  // too slow
    EXPECT_EQ(seen, (std::vector<SwipeDirection>{swipeLeft, swipeUp}));
}

TEST_F(GestureUiTest, ScrollViewDragCancelsItsButtonAndPagingSettlesOnAPage) {
    auto pages = std::make_shared<ScrollView>(Rect{0, 0, 300, 200});
    // Three pages of 300 points, so half a page is 150.
    pages->setContentSize({900, 200});
    pages->setPagingEnabled(true);
    int ended = 0;
    pages->setOnEndScrolling([&](ScrollView&) { ++ended; });
    int taps = 0;
    auto button = std::make_shared<Button>(Rect{100, 50, 100, 100});
    button->onTap([&] { ++taps; });
    pages->addSubview(button);
    pad->addSubview(pages);

    driver.tap({150, 200});
    EXPECT_EQ(taps, 1);

    // A slow drag of 120 points stays on the first page...
    driver.drag({250, 200}, {130, 200}, milliseconds(1200), 24);
    EXPECT_EQ(taps, 1);
    // Gives the settling movement time to end before the offset is read.
    driver.advance(milliseconds(400));
    // 120 points is short of half a page, and at 100 points a second the drag is too slow to count
    // as a flick.
    EXPECT_EQ(pages->contentOffset(), (Point{0, 0}));
    // ...a slow drag past half a page moves to the next one...
    driver.drag({280, 200}, {100, 200}, milliseconds(1800), 36);
    driver.advance(milliseconds(400));
    EXPECT_EQ(pages->contentOffset(), (Point{300, 0}));
    // ...and a quick flick of 60 points does too.
    driver.drag({250, 200}, {190, 200}, milliseconds(60), 3);
    driver.advance(milliseconds(400));
    // 60 points in 60 ms is 1000 points a second: speed turns the page although the distance is
    // far below half.
    EXPECT_EQ(pages->contentOffset(), (Point{600, 0}));
    // One end per drag, including the one that slid back to the page it came from.
    EXPECT_EQ(ended, 3);
    EXPECT_EQ(taps, 1);
}
