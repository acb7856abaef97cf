/*
 * Opens panel screens through ScreenRouter on a headless phone and checks the windows, buttons,
 * delegate calls and keyboard shifts that result. The fixture's openPanel registers a ready-made
 * FieldPanel, shows it and runs the loop, so a test holds the very object that is on screen. The
 * screen registry, SDKConfig and UIManager are process-wide, so the fixture resets what it touched
 * and its base class closes windows left open. A show takes effect on a later loop turn, which is
 * why the driver runs before the window counts are checked.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/BasePanelViewController.h"
#include "ui/FloatingBallWindow.h"
#include "ui/ScreenRouter.h"
#include "ui/ScreenTraits.h"
#include "ui/ThemeFactory.h"

namespace sdk {
namespace {

using namespace std::chrono_literals;
using platform::ui::Rect;
using uitest::UiTest;

// Used both for the field's frame and for the keyboard arithmetic below, so the two cannot drift
// apart.
constexpr double kFieldHeight = 44;

// A panel with one text field at a height inside the panel.
class FieldPanel : public BasePanelViewController {
  public:
    explicit FieldPanel(double fieldTop = 60) : fieldTop_(fieldTop) {}

    void viewDidLoad() override {
        BasePanelViewController::viewDidLoad();
        field = ThemeFactory::accountField();
        field->setFrame({20, fieldTop_, 200, kFieldHeight});
        view()->addSubview(field);
    }

    using BasePanelViewController::delegateFor;
    // Null until viewDidLoad has run, so a test may touch it only once the panel has been put in a
    // window.
    std::shared_ptr<platform::ui::TextField> field;

  private:
    double fieldTop_;
};

// Offers just the operations it was built with and counts the reset calls, so a test can tell an
// operation that was not offered from one that was called.
class RecordingDelegate : public PanelScreenDelegate {
  public:
    explicit RecordingDelegate(std::set<Operation> offered) : offered_(std::move(offered)) {}
    bool supports(Operation operation) const override { return offered_.count(operation) > 0; }
    void resetLoginStateIfNotLoggedIn() override { ++loginStateResets; }

    int loginStateResets = 0;

  private:
    std::set<Operation> offered_;
};

// The close button is made visible for these tests because some of them tap it. The destructor
// hides it again and clears screen types 0 to 8. Clearing also drops the registered lambdas, which
// hold panels by shared_ptr, and it leaves the registry empty for a test that expects unregistered
// types to give null.
class PanelScreenUiTest : public UiTest {
  protected:
    PanelScreenUiTest() { SDKConfig::shared().setHidesCloseButton(false); }
    ~PanelScreenUiTest() override {
        for (unsigned type = 0; type <= 8; ++type) {
            ScreenRouter::registerScreen(static_cast<ScreenType>(type), {});
        }
        SDKConfig::shared().setHidesCloseButton(true);
    }

    // Opens a field panel as screen type 0 and answers it.
    std::shared_ptr<FieldPanel> openPanel(double fieldTop = 60) {
        auto panel = std::make_shared<FieldPanel>(fieldTop);
        // The lambda hands out the same instance on each call, so the returned pointer is the
        // panel on screen. Registering again replaces the earlier lambda, which lets a test call
        // openPanel once per case.
        ScreenRouter::registerScreen(ScreenType::loginHome, [panel] { return panel; });
        ScreenRouter::showScreenWithType(ScreenType::loginHome, delegate);
        driver.runUntilIdle();
        return panel;
    }

    // Panels refer to their delegate weakly, so this member is what keeps it alive during a test.
    // openPanel reads it at the moment of the call, so a replacement must be assigned before the
    // panel is opened.
    std::shared_ptr<RecordingDelegate> delegate =
        std::make_shared<RecordingDelegate>(std::set{PanelScreenDelegate::Operation::guestLogin});
};

TEST_F(PanelScreenUiTest, EveryTypeWithAScreenOpensItAndOtherTypesOpenNothing) {
    // With nothing registered, even a known type gives null. This round relies on earlier tests
    // having cleared their registrations.
    for (unsigned type = 0; type <= 8; ++type) {
        EXPECT_EQ(ScreenRouter::screenWithType(static_cast<ScreenType>(type), {}, delegate),
                  nullptr)
            << type;
    }
    for (unsigned type = 0; type <= 8; ++type) {
        // The type is captured by value and becomes the title, so the next loop can prove that
        // each type reached its own factory and not a neighbour's.
        ScreenRouter::registerScreen(static_cast<ScreenType>(type), [type] {
            auto panel = std::make_shared<FieldPanel>();
            panel->setTitle(std::to_string(type));
            return panel;
        });
    }
    for (unsigned type = 0; type <= 8; ++type) {
        // screenWithType only builds the navigation controller and opens no window, which is why
        // the window count further down is still expected to be zero.
        auto navigation = ScreenRouter::screenWithType(static_cast<ScreenType>(type),
                                                       std::string("input"), delegate);
        ASSERT_NE(navigation, nullptr) << type;
        ASSERT_EQ(navigation->viewControllers().size(), 1u);
        auto* panel = dynamic_cast<FieldPanel*>(navigation->topViewController());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->title(), std::to_string(type));
        EXPECT_EQ(panel->delegate().lock(), delegate);
        EXPECT_EQ(std::get<std::string>(panel->parameter()), "input");
    }
    // Type 8 is the last known one, so 9 is the nearest value outside the range. Both the building
    // and the showing call must tolerate such values.
    for (unsigned unknown : {9u, 10u, 1000u}) {
        EXPECT_EQ(ScreenRouter::screenWithType(static_cast<ScreenType>(unknown), {}, delegate),
                  nullptr)
            << unknown;
        ScreenRouter::showScreenWithType(static_cast<ScreenType>(unknown), delegate);
    }
    // Shows are queued, so the loop has to run before a count of zero proves that the unknown
    // types opened nothing.
    driver.runUntilIdle();
    EXPECT_EQ(UIManager::shared().windowCount(), 0u);

    // This overload passes no parameter, and the panel must then hold monostate, unlike the string
    // it received above.
    ScreenRouter::showScreenWithType(ScreenType::fullScreenWeb, delegate);
    driver.runUntilIdle();
    ASSERT_EQ(UIManager::shared().windowCount(), 1u);
    auto* shown = dynamic_cast<SDKNavigationController*>(
        UIManager::shared().topWindow()->rootViewController().get());
    ASSERT_NE(shown, nullptr);
    auto* panel = dynamic_cast<BasePanelViewController*>(shown->topViewController());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(panel->parameter()));
}

TEST_F(PanelScreenUiTest, ThePanelSitsCentredWithTheBackButtonOnlyOnPushedScreens) {
    auto root = openPanel();
    const Rect frame = uitest::screenRect(*root->view());
    const platform::ui::Size size = ThemeFactory::panelSize();
    const Rect screen = platform::ui::Screen::shared().bounds();
    // Centred means that the origin lies half the panel's size left of and above the middle of the
    // screen.
    EXPECT_EQ(frame, Rect(screen.midX() - size.width / 2, screen.midY() - size.height / 2,
                          size.width, size.height));
    EXPECT_TRUE(root->backButton().isHidden());
    EXPECT_FALSE(root->closeButton().isHidden());

    auto pushed = std::make_shared<FieldPanel>();
    root->navigationController()->push(pushed, false);
    driver.runUntilIdle();
    EXPECT_FALSE(pushed->backButton().isHidden());
    EXPECT_EQ(uitest::screenRect(*pushed->view()), frame);

    // Back on a pushed screen goes one level down inside the same window, so the root is on top
    // again and the window count stays at 1.
    driver.tap(pushed->backButton());
    EXPECT_EQ(root->navigationController()->topViewController(), root.get());
    EXPECT_EQ(UIManager::shared().windowCount(), 1u);
}

TEST_F(PanelScreenUiTest, ClosingAPanelAsksItsDelegateToForgetALoginThatHasNotFinished) {
    using Operation = PanelScreenDelegate::Operation;
    struct Case {
        bool useBack;  // back on the root screen closes like the close button
        bool offered;
    };
    // A panel that closes always takes its window with it, but the reset is called only if the
    // delegate supports it: the expected counts are 1, 1 and 0.
    const std::vector<Case> cases = {{false, true}, {true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.useBack ? "back" : "close") +
                     (c.offered ? "" : ", not offered"));
        // A new delegate per case starts its counter at zero, and it must be in place before
        // openPanel passes it to the router.
        delegate = std::make_shared<RecordingDelegate>(
            c.offered ? std::set{Operation::resetLoginStateIfNotLoggedIn} : std::set<Operation>{});
        auto panel = openPanel();
        ASSERT_EQ(UIManager::shared().windowCount(), 1u);
        if (c.useBack) {
            panel->backButtonTapped();  // the button itself is hidden on a root screen
            driver.runUntilIdle();
        } else {
            driver.tap(panel->closeButton());
        }
        EXPECT_EQ(UIManager::shared().windowCount(), 0u);
        EXPECT_EQ(delegate->loginStateResets, c.offered ? 1 : 0);
    }
}

TEST_F(PanelScreenUiTest, TheCloseButtonOfADetachedScreenClosesThatScreen) {
    auto stacked = openPanel();
    auto detached = std::make_shared<FieldPanel>();
    ScreenRouter::registerScreen(ScreenType::webPage, [detached] { return detached; });
    // The detached window is counted apart from the stack, so one panel is now open in each.
    // Closing the detached one must take that count from 1 to 0 and leave the stack at 1.
    ScreenRouter::showScreenInDetachedWindowWithType(ScreenType::webPage, {}, delegate);
    driver.runUntilIdle();
    ASSERT_EQ(UIManager::shared().detachedWindowCount(), 1u);

    driver.tap(detached->closeButton());
    EXPECT_EQ(UIManager::shared().detachedWindowCount(), 0u);
    EXPECT_EQ(UIManager::shared().windowCount(), 1u);
    EXPECT_NE(stacked->view()->window(), nullptr);
}

TEST_F(PanelScreenUiTest, ATapOnTheDimmedAreaEndsEditingAndDoesNotReachTheGame) {
    auto panel = openPanel();
    driver.tap(*panel->field);
    ASSERT_TRUE(panel->field->isFirstResponder());
    // This point lies outside the panel. The tap must end editing, yet the game's tap counter
    // stays at 0 because the SDK window keeps the touch.
    driver.tap({20, 120});
    EXPECT_FALSE(panel->field->isFirstResponder());
    EXPECT_EQ(game.taps, 0);

    driver.tap(*panel->field);
    // The point is relative to the panel's origin. The field covers x 20 to 220 and y 60 to 104,
    // so 300, 280 misses it.
    driver.tap(uitest::screenRect(*panel->view()).origin + platform::ui::Point{300, 280});
    EXPECT_FALSE(panel->field->isFirstResponder());  // a tap on the panel itself too
}

TEST_F(PanelScreenUiTest, TheKeyboardLiftsTheWindowContentOnlyWhenItWouldCoverTheField) {
    const double keyboardTop =
        platform::ui::Keyboard::shownFrame(platform::ui::Screen::shared().profile()).y();
    // Repeats the centring arithmetic, so that a field's height inside the panel can be turned
    // into a height on screen.
    const double panelTop =
        platform::ui::Screen::shared().bounds().midY() - ThemeFactory::panelSize().height / 2;
    struct Case {
        double fieldTop;  // inside the panel
        double lift;
    };
    // On screen the field's bottom edge is panelTop + coveredTop + kFieldHeight, which comes to
    // keyboardTop + 20.
    const double coveredTop = keyboardTop - panelTop - kFieldHeight + 20;  // 20 points covered
    // In the second case the field's bottom just touches the keyboard, which does not count as
    // covered. In the third, 20 covered points give a lift of 30, so the field ends 10 points
    // above the keyboard.
    const std::vector<Case> cases = {
        {60, 0}, {keyboardTop - panelTop - kFieldHeight, 0}, {coveredTop, 30}};
    for (const Case& c : cases) {
        auto panel = openPanel(c.fieldTop);
        // The transform is applied to the navigation controller's view, so the whole window
        // content moves and not the panel alone.
        const auto& content = panel->navigationController()->view();
        driver.tap(*panel->field);
        // Gives the animation time to end; until then the presentation transform may lag behind
        // the model transform, and both are compared below.
        driver.advance(300ms);
        EXPECT_DOUBLE_EQ(content->transform().ty, -c.lift) << c.fieldTop;
        EXPECT_DOUBLE_EQ(content->presentationTransform().ty, -c.lift) << c.fieldTop;

        panel->field->resignFirstResponder();
        driver.advance(300ms);
        EXPECT_TRUE(content->transform().isIdentity());
        // The next case opens its own panel, so this one's window must be gone first.
        UIManager::shared().closeAllWindows();
        driver.runUntilIdle();
    }
}

TEST_F(PanelScreenUiTest, NoLiftWhileTheKeyWindowIsOfTheIgnoredClass) {
    ASSERT_EQ(ThemeFactory::style().keyboardIgnoredWindowClassName, "FloatingBallWindow");
    const double keyboardTop =
        platform::ui::Keyboard::shownFrame(platform::ui::Screen::shared().profile()).y();
    const double panelTop =
        platform::ui::Screen::shared().bounds().midY() - ThemeFactory::panelSize().height / 2;
    // The field starts exactly at the keyboard's top edge, so all 44 points are covered. In an
    // ordinary SDK window that would cause a lift.
    auto panel = std::make_shared<FieldPanel>(keyboardTop - panelTop);
    // The window is shown directly instead of through UIManager, because its class is what the
    // keyboard handling looks at.
    FloatingBallWindow window(platform::ui::Screen::shared().bounds());
    window.setLevel(UIManager::windowLevel);
    window.setRootViewController(std::make_shared<SDKNavigationController>(panel));
    window.makeKeyAndVisible();
    driver.tap(*panel->field);
    driver.advance(300ms);
    // Without focus there would be no keyboard, and the missing lift would prove nothing.
    ASSERT_TRUE(panel->field->isFirstResponder());
    EXPECT_TRUE(panel->navigationController()->view()->transform().isIdentity());
}

TEST_F(PanelScreenUiTest, AnOperationIsOfferedOnlyByALiveDelegateThatSupportsIt) {
    auto panel = openPanel();
    EXPECT_EQ(panel->delegateFor(PanelScreenDelegate::Operation::guestLogin), delegate);
    EXPECT_EQ(panel->delegateFor(PanelScreenDelegate::Operation::vkLogin), nullptr);
    // Drops the strong reference, so the panel's weak one expires and even the supported operation
    // gives null.
    delegate.reset();
    EXPECT_EQ(panel->delegateFor(PanelScreenDelegate::Operation::guestLogin), nullptr);
}

TEST(ScreenTraitsUiTest, OnlyAPhoneWithATallTopOrSideInsetHasANotch) {
    using platform::ui::DeviceProfile;
    using platform::ui::Orientation;
    struct Case {
        DeviceProfile profile;
        bool pad;
        bool notch;
    };
    // Turning the phone to landscape moves the tall inset from the top to a side, and it must
    // still count as a notch.
    const std::vector<Case> cases = {
        {DeviceProfile::notchedPhone(), false, true},
        {DeviceProfile::classicPhone(), false, false},
        {DeviceProfile::notchedPhone().withOrientation(Orientation::landscapeLeft), false, true},
        {DeviceProfile::pad(), true, false},
    };
    for (const Case& c : cases) {
        // The driver must exist before the game window, whose constructor takes its size from the
        // shared screen.
        platform::ui::HeadlessDriver driver(c.profile);
        uitest::GameWindow game;
        EXPECT_EQ(ScreenTraits::isPad(), c.pad);
        EXPECT_EQ(ScreenTraits::hasNotch(), c.notch);
    }
}

}  // namespace
}  // namespace sdk
