/*
 * Plays a user's touches on the shared floating ball against a clock that the test moves by hand,
 * and reads back position, edge, opacity, badge and alerts. The fixture shows the ball and
 * collects the links its tap handler receives, while a recording presenter catches the alerts and
 * lets the test press their buttons. Because the ball is one shared object, state set in one test
 * has to be undone before the next. Positions are compared only after enough time has been
 * advanced for the ball to settle.
 */
#include "ui/ball/FloatingBallView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/interfaces/AlertPresenter.h"
#include "platform/device/ImpactFeedback.h"
#include "platform/runtime/UserDefaults.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "tests/support/ScopedContainer.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/FloatingBallWindow.h"
#include "ui/ThemeFactory.h"

namespace sdk {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using platform::ui::Point;

// Takes the place of the alert presenter: it displays nothing and waits for no one. A test answers
// an alert by calling `last` with the index of the button, 0 for the first.
struct RecordingAlerts : AlertPresenter {
    void showAlert(const std::string&, const std::string& message) override {
        messages.push_back(message);
    }
    void showAlert(const std::string&, const std::string& message, std::vector<std::string>,
                   Completion completion) override {
        messages.push_back(message);
        // Only the newest completion is kept, so an alert must be answered before the next one
        // arrives.
        last = std::move(completion);
    }
    std::vector<std::string> messages;
    Completion last;
};

class FloatingBallViewUiTest : public uitest::UiTest {
  protected:
    // `alerts` has its default initializer, so it already exists when this body runs.
    FloatingBallViewUiTest() { AlertPresenter::install(alerts); }
    ~FloatingBallViewUiTest() override {
        // The ball outlives the fixture, so visibility, badge data and idle interval go back to
        // their starting values. Running the queue last lets work that is still pending finish
        // while `taps` and `alerts` exist; the tap handler captures `this`.
        ball().hide();
        ball().setBadgeInfo(json());
        ball().setIdleInterval(FloatingBallView::kDefaultIdleInterval);
        driver.runUntilIdle();
    }

    static FloatingBallView& ball() { return *FloatingBallView::shared(); }
    void show() {
        ball().show([this](const std::string& link) { taps.push_back(link); });
        driver.runUntilIdle();
        // Lets the ball settle at its edge. These 400 ms also count as idle time, which a test
        // that measures docking has to subtract.
        driver.advance(400ms);
    }
    static json badge(const char* status) {
        const auto& style = ThemeFactory::style();
        // Two pairs that each begin with a string make nlohmann::json build an object here, not an
        // array. The key names come from the style configuration.
        return {{*style.badgeStatusKey, status}, {*style.badgeTapValueKey, "https://b.example/"}};
    }
    // The ball's centre on screen.
    static Point centre() { return ball().center(); }
    static const platform::ui::Rect& movable() { return ball().layout().movableFrame; }

    testsupport::ScopedContainer container;
    std::shared_ptr<RecordingAlerts> alerts = std::make_shared<RecordingAlerts>();
    std::vector<std::string> taps;
};

TEST_F(FloatingBallViewUiTest, ShowsAtTheRightEdgeAboveEverythingAndTapsReachTheHandler) {
    show();
    ASSERT_TRUE(ball().isShown());
    EXPECT_GT(ball().ballWindow()->level(), platform::ui::WindowLevel::alert);
    EXPECT_FALSE(ball().ballWindow()->isKey()) << "the game's window keeps the key status";
    EXPECT_EQ(ball().currentEdge(), BallEdge::right);
    // 40 is the ball's radius of 30 plus the gap of 10.
    EXPECT_EQ(centre(), (Point{movable().maxX() - 40, movable().midY()}));
    driver.tap(centre());
    EXPECT_EQ(taps, std::vector<std::string>{""});
    // A touch beside the ball reaches the game.
    driver.tap({100, 100});
    EXPECT_EQ(game.taps, 1);
}

TEST_F(FloatingBallViewUiTest, DocksAfterThreeIdleSecondsAndWakesOnADrag) {
    show();
    const Point resting = centre();
    // show() has used 400 ms already, so this stops at 2999 ms of idle time, one millisecond
    // before docking starts.
    driver.advance(3000ms - 400ms - 1ms);
    EXPECT_FALSE(ball().isDocked());
    EXPECT_EQ(ball().iconView().alpha(), 1);
    driver.advance(1ms);
    // Docking is animated: the opacity and the 10 point move towards the edge are read only once
    // it has ended.
    driver.advance(400ms);
    EXPECT_TRUE(ball().isDocked());
    EXPECT_EQ(ball().iconView().alpha(), 0.5);
    EXPECT_EQ(centre(), (Point{resting.x + 10, resting.y}));
    // A tap does not wake it.
    driver.tap(centre());
    EXPECT_EQ(ball().iconView().alpha(), 0.5);
    // A drag does; the release snaps to the nearest edge.
    driver.drag(centre(), {60, 300});
    // The snap is animated too, so the edge and the centre are read after it.
    driver.advance(400ms);
    EXPECT_EQ(ball().iconView().alpha(), 1);
    EXPECT_EQ(ball().currentEdge(), BallEdge::left);
    EXPECT_EQ(centre().x, movable().minX() + 40);
}

TEST_F(FloatingBallViewUiTest, BadgeDataWhileHiddenShowsWithTheBallAndClearsOnTap) {
    // The data is stored while the ball is hidden and takes effect when it is shown. With the
    // status "once" a tap passes on the badge's link and then clears the data, which leaves it
    // null.
    ball().setBadgeInfo(badge("once"));
    EXPECT_FALSE(ball().isBadgeVisible());
    show();
    EXPECT_TRUE(ball().isBadgeVisible());
    driver.tap(centre());
    EXPECT_EQ(taps, std::vector<std::string>{"https://b.example/"});
    EXPECT_FALSE(ball().isBadgeVisible());
    EXPECT_TRUE(ball().badgeInfo().is_null());

    // The rows run in order on the same ball, each from the state the row before left. That is why
    // "unknown" expects true after "show" and false after "hide".
    struct Case {
        const char* status;
        bool visibleAfter;
    };
    // From hidden: show and clear-on-tap show it, hide hides it, others leave it.
    for (const Case& c : std::vector<Case>{
             {"show", true}, {"unknown", true}, {"hide", false}, {"unknown", false}}) {
        SCOPED_TRACE(c.status);
        ball().setBadgeInfo(badge(c.status));
        EXPECT_EQ(ball().isBadgeVisible(), c.visibleAfter);
    }
}

TEST_F(FloatingBallViewUiTest, AStoredPositionOffTheScreenIsPulledBackByTheFirstSnap) {
    // Written before show(), so that the first snap starts from this position.
    platform::UserDefaults::standard().setString(*ThemeFactory::style().floatingBallPositionKey,
                                                 "{-500, 5000}");
    show();
    // Far further below the bottom than left of the left side: the bottom edge, with the other
    // coordinate clamped.
    EXPECT_EQ(ball().currentEdge(), BallEdge::bottom);
    // Along the edge the centre is held only 30 from the side, the radius without the gap; across
    // it the full 40 apply.
    EXPECT_EQ(centre(), (Point{movable().minX() + 30, movable().maxY() - 40}));
}

TEST_F(FloatingBallViewUiTest, HideZoneFollowsTheOrientationAndADropThereAsksFirst) {
    show();
    const auto screen = platform::ui::Screen::shared().bounds().size;
    EXPECT_EQ(ball().hideZoneView().frame(),
              (platform::ui::Rect{{screen.width - 120, screen.height - 120}, {240, 240}}));
    EXPECT_EQ(ball().hideZoneView().cornerRadii().topLeft, 120);

    // Dropped in the zone: the alert; its first button brings the ball back to an edge.
    driver.drag(centre(), {screen.width - 20, screen.height - 20});
    ASSERT_EQ(alerts->messages.size(), 1u);
    EXPECT_EQ(alerts->messages[0], *ThemeFactory::texts().hideBallAlertMessage);
    // Presses the first button, which leaves the ball shown.
    alerts->last(0);
    driver.advance(400ms);
    EXPECT_TRUE(ball().isShown());
    EXPECT_LT(centre().x, screen.width);
    // Its second button hides the ball and keeps the badge data.
    ball().setBadgeInfo(badge("show"));
    driver.drag(centre(), {screen.width - 20, screen.height - 20});
    ASSERT_EQ(alerts->messages.size(), 2u);
    alerts->last(1);
    EXPECT_FALSE(ball().isShown());
    EXPECT_FALSE(ball().badgeInfo().is_null());

    // Turned while the ball is hidden, so the next show() has to lay out the zone for the new
    // orientation. The badge data kept above must come back with it.
    platform::ui::Screen::shared().setOrientation(platform::ui::Orientation::landscapeRight);
    show();
    // Read again, because width and height changed with the turn.
    const auto landscape = platform::ui::Screen::shared().bounds().size;
    EXPECT_EQ(
        ball().hideZoneView().frame(),
        (platform::ui::Rect{{(landscape.width - 180) / 2, landscape.height - 90}, {180, 180}}));
    EXPECT_EQ(ball().hideZoneView().cornerRadii().topLeft, 90);
    EXPECT_TRUE(ball().isBadgeVisible());
    // The screen is shared and the fixture's destructor does not turn it back, so the test does.
    platform::ui::Screen::shared().setOrientation(platform::ui::Orientation::portrait);
}

TEST_F(FloatingBallViewUiTest, EachEntryIntoTheHideZoneGivesOnePreparedMediumImpulse) {
    show();
    auto& haptics = platform::HapticEngine::shared();
    // The engine is shared, so impulses recorded earlier are dropped before counting.
    haptics.clear();
    const auto screen = platform::ui::Screen::shared().bounds().size;
    const Point inside{screen.width - 20, screen.height - 20};
    // Near the zone, never in it: nothing.
    driver.drag(centre(), {screen.width / 2, screen.height - 200});
    EXPECT_TRUE(haptics.impulses().empty());

    // The ball must have finished its snap, or the touch would go down where it no longer is.
    driver.advance(400ms);
    driver.touchDown(centre());
    // In, out and in again in one drag, moving on inside: one impulse per entry.
    const Point path[] = {
        {screen.width / 2, screen.height / 2},     inside, {screen.width - 60, screen.height - 70},
        {screen.width - 200, screen.height - 200}, inside, {screen.width - 60, screen.height - 70}};
    for (const Point& point : path) {
        driver.advance(30ms);
        driver.touchMove(point);
    }
    driver.touchUp(inside);
    ASSERT_EQ(haptics.impulses().size(), 2u);
    for (const auto& impulse : haptics.impulses()) {
        EXPECT_EQ(impulse.style, platform::ImpactStyle::medium);
        EXPECT_TRUE(impulse.prepared);
    }
    ASSERT_EQ(alerts->messages.size(), 1u);
    // The release was inside the zone and raised an alert; answering it settles the drop before
    // the fixture hides the ball.
    alerts->last(0);
}

}  // namespace
}  // namespace sdk
