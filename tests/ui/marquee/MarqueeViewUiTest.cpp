/*
 * Runs scrolling marquees on a hand-moved clock, from the rule that admits an item to a lane up to
 * the presenter that places push messages in the window. Items are queued first and move only
 * after start(); a delegate counts what appears, ends and finishes. An item travels the view's
 * width plus its own in its scroll duration, and the times in these tests follow from that speed.
 * The presenter is shared between tests, so its marquees have to run out before a test is over.
 */
#include "ui/marquee/MarqueeView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/testing/ImageComparison.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/marquee/MarqueeLabelItemView.h"
#include "ui/marquee/PushMarqueePresenter.h"
#include "ui/marquee/PushMarqueeView.h"

namespace sdk {
namespace {

using namespace std::chrono_literals;
using Lane = MarqueeView::LaneItem;

// Counts the callbacks, so a test can tell a report that comes twice from one that comes once.
struct RecordingDelegate : MarqueeViewDelegate {
    void marqueeViewWillDisplayItem(MarqueeView&, MarqueeItemView&) override { ++shown; }
    void marqueeViewDidEndDisplayingItem(MarqueeView&, MarqueeItemView&) override { ++ended; }
    void marqueeViewDidFinish(MarqueeView&) override { ++finished; }
    void marqueeViewDidTapItem(MarqueeView&, MarqueeItemView& item) override { tapped = &item; }
    int shown = 0;
    int ended = 0;
    int finished = 0;
    MarqueeItemView* tapped = nullptr;
};

// A message with readable defaults. `repeat` is the number of items the message adds to a marquee,
// and `duration` is in seconds.
PushMessageModel message(const std::string& text, long repeat, double duration = 4) {
    PushMessageModel model;
    model.text = text;
    model.repeatCount = repeat;
    model.scrollDuration = duration;
    model.fontSize = 16;
    model.textColor = "#FFFFFF";
    model.backgroundColor = "#202060";
    model.backgroundAlpha = 0.8;
    return model;
}

class MarqueeViewUiTest : public uitest::UiTest {
  protected:
    MarqueeViewUiTest() {
        marquee = std::make_shared<MarqueeView>(platform::ui::Rect{{0, 100}, {390, 40}});
        // The marquee gets a plain pointer to a member of this fixture, so the destructor has to
        // detach it. The window holds the marquee as well, and the view must be taken out of it
        // too.
        marquee->setDelegate(&delegate);
        game.window->addSubview(marquee);
    }
    ~MarqueeViewUiTest() override {
        marquee->stop();
        marquee->setDelegate(nullptr);
        marquee->removeFromSuperview();
    }
    // Durations and pauses are in seconds. The height of 30 fits the 40 point view, and by default
    // an item takes one lane.
    static std::shared_ptr<MarqueeItemView> item(double width, double duration,
                                                 double edgePause = 0, long lanes = 1) {
        auto made = std::make_shared<MarqueeItemView>();
        made->itemSize = {width, 30};
        made->scrollDuration = duration;
        made->edgePause = edgePause;
        made->channelCount = lanes;
        return made;
    }

    RecordingDelegate delegate;
    std::shared_ptr<MarqueeView> marquee;
};

TEST_F(MarqueeViewUiTest, LaneAdmissionTable) {
    const double w = 400;
    // A lane item is given as x, width, duration and whether it is pausing at the edge. The item
    // ahead must be fully in, x + width <= 400, before anything else counts; after that a wider
    // one ahead is enough, and equal widths are decided by timing.
    struct Case {
        const char* name;
        Lane ahead;
        Lane next;
        bool admits;
    };
    const std::vector<Case> cases{
        {"the item ahead pauses at the edge", {0, 100, 4, true}, {0, 50, 4}, false},
        {"the item ahead is not fully in", {301, 100, 4}, {0, 50, 4}, false},
        {"exactly fully in and wider", {300, 100, 4}, {0, 50, 4}, true},
        {"the item ahead has no width", {100, 0, 4}, {0, 0, 4}, false},
        {"wider ahead, any speed", {250, 120, 10}, {0, 100, 1}, true},
        // Same size and speed: ahead (at x) travels (w + 100) / 4 = 125 pt/s while the next
        // needs w / 125 = 3.2 s to reach the left side: it must be gone, x - 400 < -100.
        {"same size, ahead far enough left", {299, 100, 4}, {0, 100, 4}, true},
        {"same size, ahead just too far right", {300, 100, 4}, {0, 100, 4}, false},
        {"a faster next item waits longer", {200, 100, 4}, {0, 100, 1}, false},
        {"a slower next item goes sooner", {250, 100, 4}, {0, 100, 8}, true},
    };
    // For the faster next item, 500 / 1 = 500 pt/s covers the 400 points in 0.8 s; the one ahead
    // moves only 125 * 0.8 = 100 in that time and is at x = 100, still in the way. The slower one
    // needs 400 / 62.5 = 6.4 s, and by then the one ahead is at 250 - 800 = -550.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MarqueeView::admits(c.ahead, c.next, w), c.admits);
    }
}

TEST_F(MarqueeViewUiTest, ItemsWaitForTheLaneThenFinishIsReportedOnceAndTheLoopStops) {
    // 122.5 points a second: the first is fully in after 0.8 s, and far enough ahead then.
    marquee->addItems({item(100, 4), item(100, 4)});
    // count() includes items that are still waiting, not just those on screen.
    EXPECT_EQ(marquee->count(), 2);
    driver.runUntilIdle();
    EXPECT_EQ(delegate.shown, 0) << "a stopped marquee only queues";
    marquee->start();
    driver.runUntilIdle();
    EXPECT_EQ(delegate.shown, 1);
    driver.advance(450ms);
    EXPECT_EQ(delegate.shown, 1) << "the lane does not take the second item yet";
    // At 0.9 s the first item has moved about 110 points, to x = 280. Its right side is at 380,
    // inside the 390 point view, so the lane opens.
    driver.advance(450ms);
    EXPECT_EQ(delegate.shown, 2);
    // The second item set off before 0.9 s and needs 4 s; the clock now reaches 5.4 s, past the
    // end of both.
    driver.advance(4500ms);
    EXPECT_EQ(delegate.ended, 2);
    EXPECT_EQ(delegate.finished, 1);
    EXPECT_EQ(marquee->count(), 0);
    EXPECT_EQ(marquee->status(), MarqueeView::Status::stopped);
    // The dispatch loop ended with the last item: new items wait for start().
    marquee->addItems({item(100, 1)});
    driver.advance(2000ms);
    EXPECT_EQ(delegate.shown, 2);
    EXPECT_EQ(delegate.finished, 1);
}

TEST_F(MarqueeViewUiTest, EdgePauseHoldsTheItemAtTheLeftEdge) {
    auto paused = item(100, 1, 1.0);
    marquee->addItems({paused});
    marquee->start();
    // It travels 490 points a second from x = 390; it passes x = -1 after about 0.8 s.
    driver.advance(850ms);
    ASSERT_TRUE(paused->didPauseAtEdge());
    // The position is read, not calculated, because the item stops at whatever place it has
    // reached when the pause is noticed, at or a little beyond -1.
    const double heldAt = paused->presentationFrame().minX();
    EXPECT_LE(heldAt, -1);
    EXPECT_EQ(paused->status(), MarqueeItemView::Status::pausingAtEdge);
    // The pause lasts from about 0.8 s to 1.8 s. This check falls at 1.35 s, inside it, and the
    // next at 1.95 s, after it.
    driver.advance(500ms);
    EXPECT_EQ(paused->presentationFrame().minX(), heldAt);
    driver.advance(600ms);
    EXPECT_LT(paused->presentationFrame().minX(), heldAt) << "it moves again after the pause";
    driver.advance(2000ms);
    EXPECT_EQ(delegate.finished, 1);
}

TEST_F(MarqueeViewUiTest, StopTakesEverythingOffAndReportsNoCompletions) {
    marquee->addItems({item(100, 2), item(100, 2)});
    marquee->start();
    // At 245 points a second the first item has come in by about 25 points, so the second is still
    // waiting and stop() has to drop one of each kind.
    driver.advance(100ms);
    ASSERT_EQ(marquee->visibleItems().size(), 1u);
    marquee->stop();
    EXPECT_TRUE(marquee->subviews().empty());
    EXPECT_EQ(marquee->count(), 0);
    EXPECT_EQ(marquee->pendingCount(), 0u);
    // Longer than both items together would have needed, so a completion left running would show
    // up in the counts.
    driver.advance(5000ms);
    EXPECT_EQ(delegate.ended, 0);
    EXPECT_EQ(delegate.finished, 0);
}

TEST_F(MarqueeViewUiTest, PushMessageItemsOneLaneAndARepeatCountOfZeroAddsNothing) {
    auto push = std::make_shared<PushMarqueeView>(platform::ui::Rect{{0, 200}, {390, 30}}, 0);
    // The fixture's own marquee reports to the same delegate, but it is never started here, so the
    // counts belong to `push`.
    push->setDelegate(&delegate);
    game.window->addSubview(push);
    push->addMessage(message("nothing", 0));
    EXPECT_EQ(push->count(), 0);
    push->addMessage(message("twice", 2, 1));
    EXPECT_EQ(push->count(), 2);
    push->start();
    driver.advance(1000ms);
    EXPECT_EQ(push->visibleItems().size(), 1u) << "the second waits for the first";
    driver.advance(3000ms);
    EXPECT_EQ(delegate.shown, 2);
    EXPECT_EQ(delegate.finished, 1);
    // The window also holds the view, and the delegate belongs to the fixture, so the link is cut
    // before the view is removed.
    push->setDelegate(nullptr);
    push->removeFromSuperview();
}

TEST_F(MarqueeViewUiTest, ColoursThatDoNotParseBecomeTheConfiguredOnes) {
    struct Case {
        const char* text;
        const char* background;
        platform::ui::Color textColour;
        platform::ui::Color backgroundColour;
    };
    // The message's alpha of 0.8 is applied to the background in either case, parsed or replaced;
    // the text colour stays opaque.
    const auto white = platform::ui::Color::white();
    const auto black = platform::ui::Color::black().withAlpha(0.8);
    // "red" has no #, "#12345" has five digits and "#GG0000" is not hexadecimal. Each field falls
    // back on its own value.
    for (const Case& c : std::vector<Case>{
             {"#FF0000", "#0000FF", platform::ui::Color::rgba(1, 0, 0),
              platform::ui::Color::rgba(0, 0, 1, 0.8)},
             {"red", "#12345", white, black},
             {"", "#GG0000", white, black},
         }) {
        SCOPED_TRACE(c.text);
        auto model = message("t", 1);
        model.textColor = c.text;
        model.backgroundColor = c.background;
        MarqueeLabelItemView label;
        label.setModel(model);
        EXPECT_EQ(label.messageLabel().textColor(), c.textColour);
        EXPECT_EQ(label.backgroundColor(), c.backgroundColour);
    }
}

class PushMarqueePresenterUiTest : public uitest::UiTest {
  protected:
    // The presenter is shared, so marquees still running are played to their end here. This
    // happens in the destructor's body, while `links`, which the tap handlers write to, still
    // exists.
    ~PushMarqueePresenterUiTest() override { driver.advance(60s); }
    PushMarqueePresenter& presenter() { return *PushMarqueePresenter::shared(); }
    std::vector<std::string> links;
};

TEST_F(PushMarqueePresenterUiTest, SameOffsetSharesAMarqueeBelowTheInsetAndTapsOpenTheLink) {
    auto first = message("Server maintenance at 02:00 · 维护通知 · Техработы", 1, 6);
    first.topOffset = 10;
    first.linkURL = "https://news.example/1";
    presenter().showMarqueeMessage(first, [this](const std::string& l) { links.push_back(l); });
    presenter().showMarqueeMessage(first, [this](const std::string& l) { links.push_back(l); });
    ASSERT_EQ(presenter().marquees().size(), 1u);
    // Refers to the marquee itself and not to its place in the list, so adding a second one does
    // not disturb it. It must not be used after the 30 s advance at the end, when the presenter
    // gives the marquees up.
    auto& marquee = *presenter().marquees()[0];
    EXPECT_EQ(marquee.frame().y(), game.window->safeAreaInsets().top + 10);
    EXPECT_EQ(marquee.superview(), game.window.get());
    EXPECT_EQ(marquee.count(), 2);
    // Only the offset differs, and that alone is enough for a second marquee.
    auto other = first;
    other.topOffset = 60;
    presenter().showMarqueeMessage(other, [this](const std::string& l) { links.push_back(l); });
    EXPECT_EQ(presenter().marquees().size(), 2u);

    // The reference picture belongs to this moment of the 6 s run: another time, text or offset
    // gives another picture.
    driver.advance(2000ms);
    testsupport::TempDir out;
    const auto result = platform::ui::compareWithReference(
        driver.render(1), std::string(SDK_SOURCE_DIR) + "/tests/fixtures/ui/sdk-marquee.png",
        (out.path() / "snapshots").string(), 8, 60);
    EXPECT_TRUE(result.matches) << result.message;

    // The cast gives null for any other kind of item, and the assertion then ends the test before
    // the pointer is used.
    auto* item = dynamic_cast<MarqueeLabelItemView*>(marquee.visibleItems().at(0).get());
    ASSERT_NE(item, nullptr);
    const auto onScreen = item->presentationFrame();
    // Its visible left part: the item is wider than what is left of the screen.
    driver.tap({marquee.frame().x() + onScreen.minX() + 20, marquee.frame().y() + onScreen.midY()});
    EXPECT_EQ(links, std::vector<std::string>{"https://news.example/1"});
    // Once every item is gone the marquees leave the window.
    driver.advance(30s);
    EXPECT_TRUE(presenter().marquees().empty());
}

}  // namespace
}  // namespace sdk
