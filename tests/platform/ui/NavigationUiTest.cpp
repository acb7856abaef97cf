/*
 * Checks the order in which controllers hear about appearing and disappearing when they are
 * pushed, popped, presented or hidden with their window. Test screens write each callback into one
 * shared log, and a test clears it before a step so that the comparison covers that step alone.
 * Ownership links between controllers, views and window are checked alongside, as is the way an
 * unhandled touch climbs to a controller.
 */
#include <gtest/gtest.h>

#include "platform/ui/HeadlessDriver.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

using namespace platform::ui;

namespace {

using Log = std::vector<std::string>;

// Holds the log by reference, so the log has to outlive the screen. Its touch override records the
// touch and passes it no further.
struct PanelScreen : ViewController {
    PanelScreen(std::string name, Log& log) : name(std::move(name)), log(log) {}
    void viewDidLoad() override { log.push_back(name + ".load"); }
    void viewWillAppear(bool) override { log.push_back(name + ".willAppear"); }
    void viewDidAppear(bool) override { log.push_back(name + ".didAppear"); }
    void viewWillDisappear(bool) override { log.push_back(name + ".willDisappear"); }
    void viewDidDisappear(bool) override { log.push_back(name + ".didDisappear"); }
    void touchesBegan(const Touch&) override { log.push_back(name + ".touch"); }
    std::string name;
    Log& log;
};

class NavigationUiTest : public ::testing::Test {
  protected:
    // Declared first and so destroyed last: the window holds screens that may still write to the
    // log while it is torn down.
    Log log;
    HeadlessDriver driver;
    std::shared_ptr<Window> window = std::make_shared<Window>();
};

}  // namespace

TEST_F(NavigationUiTest, PushAndPopShowTheTopScreenAndTellBothSides) {
    auto root = std::make_shared<PanelScreen>("root", log);
    auto nav = std::make_shared<NavigationController>(root);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    EXPECT_EQ(log, (Log{"root.load", "root.willAppear", "root.didAppear"}));
    EXPECT_EQ(root->navigationController(), nav.get());

    log.clear();
    auto next = std::make_shared<PanelScreen>("next", log);
    nav->push(next, false);
    // The incoming screen is told first that it will appear and last that it did, with both of the
    // outgoing screen's calls in between. Popping keeps this order but has no load, since the
    // root's view already exists.
    EXPECT_EQ(log, (Log{"next.load", "next.willAppear", "root.willDisappear", "root.didDisappear",
                        "next.didAppear"}));
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(next->view()->superview(), nav->view().get());
    // Covered screens leave the view tree; the stack keeps the controller, and its view returns on
    // pop.
    EXPECT_EQ(root->view()->superview(), nullptr);
    EXPECT_EQ(next->view()->frame(), window->bounds());

    log.clear();
    EXPECT_EQ(nav->pop(false), next);
    EXPECT_EQ(
        log, (Log{"root.willAppear", "next.willDisappear", "next.didDisappear", "root.didAppear"}));
    // The last screen cannot be popped, so the stack is not left empty and the caller gets null.
    EXPECT_EQ(nav->pop(false), nullptr);  // the root stays
    EXPECT_EQ(next->navigationController(), nullptr);

    log.clear();
    // Hiding the window counts as disappearing for the screen on top, though the stack itself does
    // not change.
    window->setHidden(true);
    EXPECT_EQ(log, (Log{"root.willDisappear", "root.didDisappear"}));
}

TEST_F(NavigationUiTest, PresentCoversTheWindowAndDismissRemovesIt) {
    auto root = std::make_shared<PanelScreen>("root", log);
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    log.clear();
    auto sheet = std::make_shared<PanelScreen>("sheet", log);
    bool presented = false, dismissed = false;
    root->present(sheet, true, [&] { presented = true; });
    // Already true although the clock has not been advanced: with the animated flag set, the
    // completion still runs before present returns here.
    EXPECT_TRUE(presented);
    EXPECT_EQ(root->presentedViewController(), sheet);
    EXPECT_EQ(sheet->presentingViewController(), root.get());
    EXPECT_EQ(sheet->view()->window(), window.get());
    EXPECT_EQ(Screen::shared().hitTest({100, 100}), sheet->view().get());

    sheet->dismiss(true, [&] { dismissed = true; });  // the presented one asks its presenter
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(sheet->view()->window(), nullptr);
    // The root is missing from the log: being covered by a presented screen does not count as
    // disappearing, unlike being covered by a push.
    EXPECT_EQ(log, (Log{"sheet.load", "sheet.willAppear", "sheet.didAppear", "sheet.willDisappear",
                        "sheet.didDisappear"}));

    bool alone = false;
    root->dismiss(false, [&] { alone = true; });  // nothing presented: just the completion
    EXPECT_TRUE(alone);
}

TEST_F(NavigationUiTest, UnhandledTouchesTravelUpToTheController) {
    auto root = std::make_shared<PanelScreen>("root", log);
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    auto inner = std::make_shared<View>(Rect{0, 0, 100, 100});
    root->view()->addSubview(inner);
    log.clear();
    // The tap lands on the plain inner view, which does nothing with it, so it goes up through the
    // root view to the controller and is logged once.
    driver.tap({50, 50});
    EXPECT_EQ(log, Log{"root.touch"});
}
