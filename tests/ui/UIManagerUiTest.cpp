/*
 * Exercises the window stack of UIManager: showing, closing, the passing on of key status, and the
 * separate count of detached windows. Shows and closes take effect when the main loop runs, so
 * each step is followed by a driver call before the result is checked. The manager is one shared
 * object, and windows a test leaves open are closed by the base fixture. The last test needs no
 * manager and checks how touches pass through the floating ball's window.
 */
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/AlertView.h"
#include "ui/FloatingBallWindow.h"
#include "ui/SDKBaseViewController.h"

namespace sdk {
namespace {

using namespace std::chrono_literals;
using platform::ui::Window;
using uitest::UiTest;

std::shared_ptr<platform::ui::ViewController> screen() {
    return std::make_shared<SDKBaseViewController>(std::make_shared<platform::ui::View>());
}

// Null while the controller's view is in no window.
Window* windowOf(const std::shared_ptr<platform::ui::ViewController>& controller) {
    return controller->view()->window();
}

class UIManagerUiTest : public UiTest {
  protected:
    UIManager& manager = UIManager::shared();
};

TEST_F(UIManagerUiTest, TheLastShownWindowIsOnTopAndKeyAndClosingItGivesKeyBackToTheFirst) {
    auto first = screen();
    auto second = screen();
    manager.showViewController(first);
    manager.showViewController(second);
    EXPECT_EQ(manager.windowCount(), 0u);  // shows take effect on a later turn
    driver.runUntilIdle();

    ASSERT_EQ(manager.windowCount(), 2u);
    EXPECT_EQ(manager.topWindow(), windowOf(second));
    EXPECT_TRUE(windowOf(second)->isKey());
    EXPECT_EQ(windowOf(second)->level(), UIManager::windowLevel);

    manager.closeTopWindow();
    driver.runUntilIdle();
    EXPECT_EQ(manager.windowCount(), 1u);
    EXPECT_EQ(manager.topWindow(), windowOf(first));
    EXPECT_TRUE(windowOf(first)->isKey());
    // Uses viewIfLoaded so that the check looks at the existing view and does not ask for a new
    // one.
    EXPECT_EQ(second->viewIfLoaded()->window(), nullptr);

    manager.closeTopWindow();
    driver.runUntilIdle();
    // Once the stack is empty, key status returns to the game's window, which had it before any
    // SDK window opened.
    EXPECT_TRUE(game.window->isKey());
    manager.closeTopWindow();  // an empty stack does nothing
    driver.runUntilIdle();
    EXPECT_EQ(manager.windowCount(), 0u);
}

TEST_F(UIManagerUiTest, AShowWhileTheAppIsInactiveAppearsOnceAfterActivation) {
    auto& app = platform::Application::shared();
    app.enterBackground();
    auto waiting = screen();
    // The show is kept, not dropped: running the loop in the background opens nothing, and
    // activation does.
    manager.showViewController(waiting);
    driver.runUntilIdle();
    EXPECT_EQ(manager.windowCount(), 0u);

    app.becomeActive();
    driver.runUntilIdle();
    ASSERT_EQ(manager.windowCount(), 1u);
    EXPECT_EQ(manager.topWindow(), windowOf(waiting));

    // A second activation must find nothing waiting, or the same controller would be shown again
    // and the count would reach 2.
    app.resignActive();
    app.becomeActive();
    driver.runUntilIdle();
    EXPECT_EQ(manager.windowCount(), 1u);
}

TEST_F(UIManagerUiTest, ClosingByControllerClosesOnlyItsWindowAndDropsAShowStillWaiting) {
    auto lower = screen();
    auto upper = screen();
    manager.showViewController(lower);
    manager.showViewController(upper);
    driver.runUntilIdle();
    // Removes a window from beneath another one, so the close has to go by controller and not by
    // position in the stack.
    manager.closeWindowOfViewController(lower.get());
    driver.runUntilIdle();
    ASSERT_EQ(manager.windowCount(), 1u);
    EXPECT_EQ(manager.topWindow(), windowOf(upper));

    platform::Application::shared().resignActive();
    auto waiting = screen();
    manager.showViewController(waiting);
    driver.runUntilIdle();
    // The controller has no window yet, so the close must remove the waiting show. Otherwise the
    // activation below would open it and the count would be 2.
    manager.closeWindowOfViewController(waiting.get());
    driver.runUntilIdle();
    platform::Application::shared().becomeActive();
    driver.runUntilIdle();
    EXPECT_EQ(manager.windowCount(), 1u);
    EXPECT_FALSE(waiting->viewIfLoaded() && waiting->viewIfLoaded()->window());
}

TEST_F(UIManagerUiTest, AnAlertFadingOutClosesItsOwnWindowNotTheOneThatJustOpened) {
    std::vector<int> answers;
    AlertView::showWithTitle("Title", "Message", {"One"},
                             [&](int index) { answers.push_back(index); });
    driver.advance(300ms);
    ASSERT_EQ(manager.windowCount(), 1u);
    auto* button = dynamic_cast<platform::ui::Button*>(driver.find("alert.button.0"));
    ASSERT_NE(button, nullptr);
    // The tap starts the fade, but the alert's window stays until the fade ends, which is why two
    // windows are counted below.
    driver.tap(*button);

    auto opened = screen();
    manager.showViewController(opened);  // opens while the alert fades
    driver.runUntilIdle();
    ASSERT_EQ(manager.windowCount(), 2u);
    // The fade ends here with the new window on top. Closing whatever is on top at this moment
    // would remove the wrong one.
    driver.advance(300ms);

    EXPECT_EQ(answers, std::vector<int>{0});
    ASSERT_EQ(manager.windowCount(), 1u);
    EXPECT_EQ(manager.topWindow(), windowOf(opened));
}

TEST_F(UIManagerUiTest, CloseAllWithCompletionWaitsASecondOnlyWhenWindowsWereOpen) {
    int calls = 0;
    // With no window open, the completion runs as soon as the loop does, without the clock being
    // moved on.
    manager.closeAllWindowsWithCompletion([&] { ++calls; });
    driver.runUntilIdle();
    EXPECT_EQ(calls, 1);

    manager.showViewController(screen());
    manager.showViewController(screen());
    driver.runUntilIdle();
    manager.closeAllWindowsWithCompletion([&] { ++calls; });
    driver.runUntilIdle();
    EXPECT_EQ(manager.windowCount(), 0u);
    EXPECT_TRUE(game.window->isKey());
    // The windows are already gone, but the completion is still held back: nothing at 999 ms, and
    // the call at 1000 ms.
    driver.advance(999ms);
    EXPECT_EQ(calls, 1);
    driver.advance(1ms);
    EXPECT_EQ(calls, 2);
}

TEST_F(UIManagerUiTest, ADetachedWindowStaysOutOfTheStackAndClosesByItsContent) {
    auto detached = screen();
    manager.showViewControllerInDetachedWindow(detached);
    auto stacked = screen();
    manager.showViewController(stacked);
    driver.runUntilIdle();
    EXPECT_EQ(manager.detachedWindowCount(), 1u);
    EXPECT_EQ(manager.windowCount(), 1u);

    // The window is found through a view inside it, which works for a detached window that
    // topWindow does not report.
    manager.closeWindowContaining(*detached->view());
    driver.runUntilIdle();
    EXPECT_EQ(manager.detachedWindowCount(), 0u);
    EXPECT_EQ(manager.windowCount(), 1u);
    EXPECT_EQ(manager.topWindow(), windowOf(stacked));
}

TEST_F(UIManagerUiTest, ATouchBesideTheBallReachesTheWindowBelowAndATouchOnTheBallReachesIt) {
    FloatingBallWindow ballWindow(platform::ui::Screen::shared().bounds());
    ballWindow.setLevel(platform::ui::WindowLevel::alert + 1000);
    ballWindow.setRootViewController(std::make_shared<SDKBaseViewController>());
    auto ball = std::make_shared<platform::ui::Button>(platform::ui::Rect{20, 300, 50, 50});
    int ballTaps = 0;
    ball->onTap([&] { ++ballTaps; });
    ballWindow.rootViewController()->view()->addSubview(ball);
    // Shows the window without making it key.
    ballWindow.setHidden(false);

    // The ball covers x 20 to 70 and y 300 to 350. This point misses it, so the touch must fall
    // through to the game although the ball's window spans the screen.
    driver.tap({200, 600});
    EXPECT_EQ(game.taps, 1);
    EXPECT_EQ(ballTaps, 0);
    // The middle of the ball: 20 + 25 and 300 + 25. The game's counter must stay at 1.
    driver.tap({45, 325});
    EXPECT_EQ(ballTaps, 1);
    EXPECT_EQ(game.taps, 1);
}

}  // namespace
}  // namespace sdk
