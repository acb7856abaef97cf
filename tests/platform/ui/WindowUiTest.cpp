/*
 * Shows windows on the shared Screen, sends touches through a HeadlessDriver, and checks which
 * window is in front, which one is key and which view gets the touch. Stacking follows a window's
 * level, while key status follows the order of showing and hiding, so the tests check the two
 * separately. The rest covers a root controller's appearance calls and what a turn of the device
 * resizes. Windows live in local shared pointers and leave the screen when those go.
 */
#include <gtest/gtest.h>

#include "platform/runtime/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

namespace {

// A window that lets through every touch that lands on no subview.
class PassThroughWindow : public Window {
  public:
    // The base search can end at the window itself. Turning that result into null lets the search
    // go on to the window below, while a hit on a subview is returned unchanged.
    View* hitTest(Point p) override {
        View* hit = Window::hitTest(p);
        return hit == this ? nullptr : hit;
    }
    bool canBecomeKey() const override { return false; }
};

// The parent keeps the button alive, so callers may ignore the returned pointer. The counter is
// captured by reference and must still exist whenever the button is tapped.
std::shared_ptr<Button> makeButton(View& parent, Rect frame, const std::string& id, int& taps) {
    auto button = std::make_shared<Button>(frame);
    button->setAccessibilityId(id);
    button->onTap([&taps] { ++taps; });
    parent.addSubview(button);
    return button;
}

class WindowUiTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so no touch state carries over from one
    // driver to the next.
    HeadlessDriver driver;
};

}  // namespace

TEST_F(WindowUiTest, ClosingTheTopWindowGivesKeyBackToTheOneBelow) {
    auto game = std::make_shared<Window>();
    game->makeKeyAndVisible();
    auto first = std::make_shared<Window>();
    first->setLevel(WindowLevel::statusBar + 100);
    first->makeKeyAndVisible();
    auto second = std::make_shared<Window>();
    // Same level as first, so the tie is decided by the order of showing: the later window goes in
    // front.
    second->setLevel(WindowLevel::statusBar + 100);
    second->makeKeyAndVisible();

    auto& screen = Screen::shared();
    ASSERT_EQ(screen.windows().size(), 3u);
    EXPECT_EQ(screen.windows().back(), second.get());
    EXPECT_TRUE(second->isKey());

    // Hiding takes the window out of the list and hands key status to first, although the object
    // still exists.
    second->setHidden(true);
    EXPECT_EQ(screen.windows().back(), first.get());
    EXPECT_TRUE(first->isKey());
    first.reset();  // a window that goes away closes too
    EXPECT_TRUE(game->isKey());
    // The hidden second window is not counted, which leaves game alone.
    EXPECT_EQ(screen.windows().size(), 1u);
}

TEST_F(WindowUiTest, LevelsOrderWindowsWhateverTheOrderShown) {
    auto alert = std::make_shared<Window>();
    alert->setLevel(WindowLevel::alert);
    alert->makeKeyAndVisible();
    auto normal = std::make_shared<Window>();
    normal->makeKeyAndVisible();
    EXPECT_EQ(Screen::shared().windows().back(), alert.get());
    EXPECT_TRUE(normal->isKey());  // key and on top are separate things
    normal->setLevel(WindowLevel::alert + 1);
    EXPECT_EQ(Screen::shared().windows().back(), normal.get());
}

TEST_F(WindowUiTest, TouchMissingASmallTopWindowReachesTheWindowBelow) {
    int gameTaps = 0, ballTaps = 0;
    auto game = std::make_shared<Window>();
    game->makeKeyAndVisible();
    makeButton(*game, {0, 0, 390, 844}, "game", gameTaps);
    auto ballWindow = std::make_shared<PassThroughWindow>();
    ballWindow->setLevel(WindowLevel::alert + 1000);
    // Unhiding shows the window without asking for key status, unlike makeKeyAndVisible.
    ballWindow->setHidden(false);
    makeButton(*ballWindow, {300, 400, 60, 60}, "ball", ballTaps);
    EXPECT_TRUE(game->isKey());  // the ball window never takes key status

    // The ball covers x 300 to 360 and y 400 to 460. The point (100, 100) misses it, so hitTest
    // gives null and the game button below is tapped. The point (330, 430) lies in both buttons,
    // and the higher window wins.
    driver.tap({100, 100});
    EXPECT_EQ(gameTaps, 1);
    EXPECT_EQ(ballTaps, 0);
    driver.tap({330, 430});
    EXPECT_EQ(gameTaps, 1);
    EXPECT_EQ(ballTaps, 1);
}

TEST_F(WindowUiTest, TapReachesTheButtonUnderIt) {
    auto window = std::make_shared<Window>();
    window->makeKeyAndVisible();
    int a = 0, b = 0, c = 0;
    auto left = makeButton(*window, {0, 100, 100, 44}, "a", a);
    makeButton(*window, {100, 100, 100, 44}, "b", b);
    auto covered = makeButton(*window, {200, 100, 100, 44}, "c", c);
    // Same frame as the covered button but added later, so it lies in front and takes the touch
    // without having an action of its own.
    auto cover = std::make_shared<View>(Rect{200, 100, 100, 44});
    window->addSubview(cover);

    EXPECT_TRUE(driver.tapById("b"));
    driver.tap({250, 120});  // the plain view on top takes the touch
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 0);

    // Highlighted while held; released far away, no tap.
    driver.touchDown({50, 120});
    EXPECT_TRUE(left->isHighlighted());
    // The button spans y 100 to 144, so moving to y 400 leaves it and ends the highlight before
    // the release.
    driver.touchMove({50, 400});
    EXPECT_FALSE(left->isHighlighted());
    driver.touchUp({50, 400});
    EXPECT_EQ(a, 0);

    // A disabled button lets the touch through to what is below it.
    int below = 0;
    auto under = makeButton(*window, {0, 300, 100, 44}, "under", below);
    // Shares counter a, so the check that a is still 0 also proves that the disabled button did
    // not fire.
    auto disabled = makeButton(*window, {0, 300, 100, 44}, "disabled", a);
    disabled->setEnabled(false);
    driver.tap({50, 320});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(below, 1);
}

TEST_F(WindowUiTest, RootControllerAppearsAndDisappearsWithItsWindow) {
    struct Recorder : ViewController {
        std::vector<std::string> calls;
        void viewDidLoad() override { calls.push_back("load"); }
        void viewWillAppear(bool) override { calls.push_back("willAppear"); }
        void viewDidAppear(bool) override { calls.push_back("didAppear"); }
        void viewWillDisappear(bool) override { calls.push_back("willDisappear"); }
        void viewDidDisappear(bool) override { calls.push_back("didDisappear"); }
    };
    auto controller = std::make_shared<Recorder>();
    auto window = std::make_shared<Window>();
    // Setting the root controller loads its view at once, while the appearance calls wait until
    // the window is shown.
    window->setRootViewController(controller);
    EXPECT_EQ(controller->calls, std::vector<std::string>{"load"});
    window->makeKeyAndVisible();
    window->setHidden(true);
    EXPECT_EQ(controller->calls, (std::vector<std::string>{"load", "willAppear", "didAppear",
                                                           "willDisappear", "didDisappear"}));
    EXPECT_EQ(controller->view()->frame(), window->bounds());
}

TEST_F(WindowUiTest, TurningTheDeviceResizesFullScreenWindowsAndTellsObservers) {
    auto full = std::make_shared<Window>();
    full->makeKeyAndVisible();
    auto small = std::make_shared<Window>(Rect{0, 0, 60, 60});
    small->setHidden(false);
    auto content = std::make_shared<View>(Rect{0, 0, 390, 844});
    content->setAutoresizingMask(flexibleSize);
    full->addSubview(content);
    // The value -1 means either no notification or one without an orientation, so the check below
    // fails in both cases.
    int notified = -1;
    auto token = platform::NotificationCenter::shared().addObserver(
        orientationDidChangeNotification,
        [&](const nlohmann::json& info) { notified = info.value("orientation", -1); });

    Screen::shared().setOrientation(Orientation::landscapeRight);
    EXPECT_EQ(notified, static_cast<int>(Orientation::landscapeRight));
    // The default 390 by 844 frame swaps its sides, and the content follows through its
    // autoresizing mask. The 60 by 60 window does not fill the screen and keeps its frame.
    EXPECT_EQ(full->frame(), Rect(0, 0, 844, 390));
    EXPECT_EQ(content->frame(), Rect(0, 0, 844, 390));
    EXPECT_EQ(small->frame(), Rect(0, 0, 60, 60));
    EXPECT_EQ(full->safeAreaInsets(), (EdgeInsets{0, 47, 21, 47}));
    // The keyboard takes its width from the screen's profile, which must therefore have turned as
    // well.
    EXPECT_EQ(Keyboard::shownFrame(Screen::shared().profile()).width(), 844);
}
