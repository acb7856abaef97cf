// Toasts and the loading HUD.

#include <gtest/gtest.h>

#include "platform/ui/TextLayout.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/LoadingHUD.h"
#include "ui/ThemeFactory.h"
#include "ui/Toast.h"

namespace sdk {
namespace {

using namespace std::chrono_literals;
using platform::ui::Rect;
using uitest::UiTest;

Toast* shownToast() {
    Toast* found = nullptr;
    for (const auto& view : platform::ui::Screen::shared().keyWindow()->subviews()) {
        if (auto* toast = dynamic_cast<Toast*>(view.get())) {
            found = toast;
        }
    }
    return found;
}

std::size_t toastCount() {
    std::size_t count = 0;
    for (const auto& view : platform::ui::Screen::shared().keyWindow()->subviews()) {
        count += dynamic_cast<Toast*>(view.get()) ? 1 : 0;
    }
    return count;
}

using OverlayUiTest = UiTest;

TEST_F(OverlayUiTest, ABubbleSitsThirtyPointsInsideTheSafeAreaOrInTheMiddle) {
    const Rect screen = platform::ui::Screen::shared().bounds();
    const platform::ui::EdgeInsets safe = platform::ui::Screen::shared().profile().safeAreaInsets();
    struct Case {
        Toast::Position position;
        std::function<double(const Rect&)> measured;
        double expected;
    };
    const std::vector<Case> cases = {
        {Toast::Position::top, [](const Rect& r) { return r.minY(); }, safe.top + 30},
        {Toast::Position::center, [](const Rect& r) { return r.midY(); }, screen.midY()},
        {Toast::Position::bottom, [](const Rect& r) { return r.maxY(); },
         screen.maxY() - safe.bottom - 30},
    };
    for (const Case& c : cases) {
        Toast::show("Saved", 2.0, c.position);
        driver.advance(400ms);
        Toast* toast = shownToast();
        ASSERT_NE(toast, nullptr);
        const Rect bubble = uitest::screenRect(toast->bubbleView());
        EXPECT_DOUBLE_EQ(c.measured(bubble), c.expected);
        EXPECT_DOUBLE_EQ(bubble.midX(), screen.midX());
        EXPECT_DOUBLE_EQ(toast->presentationAlpha(), 1);
        driver.advance(2s);
    }
}

TEST_F(OverlayUiTest, ABottomToastGoesAfterItsDurationAndTheFadeAndPassesTouchesThrough) {
    Toast::showBottom("Code sent");
    driver.advance(1ms);
    ASSERT_EQ(toastCount(), 1u);
    driver.tap({195, 700});
    EXPECT_EQ(game.taps, 1);
    driver.advance(2200ms);
    EXPECT_EQ(toastCount(), 1u);  // fading out
    driver.advance(60ms);
    EXPECT_EQ(toastCount(), 0u);

    Toast::show("Stays", 0, Toast::Position::center);
    driver.advance(60s);
    ASSERT_EQ(toastCount(), 1u);
    shownToast()->dismiss();
    driver.advance(300ms);
    EXPECT_EQ(toastCount(), 0u);
}

TEST_F(OverlayUiTest, ALongMessageWrapsAndTheBubbleStaysFortyNarrowerThanTheScreen) {
    Toast::showCenter(std::string(40, 'w') + " " + std::string(40, 'w') + " " +
                      std::string(40, 'w'));
    Toast::showCenter("Short");
    driver.advance(400ms);
    ASSERT_EQ(toastCount(), 2u);  // toasts do not queue
    std::vector<Toast*> toasts;
    for (const auto& view : platform::ui::Screen::shared().keyWindow()->subviews()) {
        if (auto* toast = dynamic_cast<Toast*>(view.get())) {
            toasts.push_back(toast);
        }
    }
    const double screenWidth = platform::ui::Screen::shared().bounds().width();
    EXPECT_LE(toasts[0]->bubbleView().size().width, screenWidth - 40);
    EXPECT_GT(toasts[0]->messageLabel().size().height, 2 * toasts[1]->messageLabel().size().height);
    EXPECT_LT(toasts[1]->bubbleView().size().width, 120);
}

TEST_F(OverlayUiTest, TheHudBoxIsAsWideAsItsTextWithinItsBounds) {
    platform::ui::TextStyle measure;
    measure.font = platform::ui::Font::system(14);
    const std::string medium = "Verifying your purchase, please wait";
    const double mediumWidth = platform::ui::TextLayout(medium, measure, 0).size().width;
    const double screenWidth = platform::ui::Screen::shared().bounds().width();
    struct Case {
        std::string text;
        double width;
    };
    const std::vector<Case> cases = {
        {"Wait", 120},
        {medium, mediumWidth + 16},
        {std::string(120, 'x'), screenWidth},
    };
    ASSERT_GT(mediumWidth + 16, 120);
    ASSERT_LT(mediumWidth + 16, screenWidth);
    for (const Case& c : cases) {
        LoadingHUD::showWithText(c.text);
        driver.runUntilIdle();
        LoadingHUD* hud = LoadingHUD::current();
        ASSERT_NE(hud, nullptr);
        EXPECT_FALSE(hud->isHidden());
        EXPECT_DOUBLE_EQ(hud->boxView().size().width, c.width) << c.text;
        EXPECT_DOUBLE_EQ(hud->boxView().size().height, ThemeFactory::style().loadingBoxSize);
        EXPECT_EQ(hud->textLabel().text(), c.text);
    }
    driver.tap({195, 400});
    EXPECT_EQ(game.taps, 0);  // the HUD blocks touches
    LoadingHUD::hide();
    driver.runUntilIdle();
    EXPECT_EQ(LoadingHUD::current(), nullptr);
    driver.tap({195, 400});
    EXPECT_EQ(game.taps, 1);
}

TEST_F(OverlayUiTest, HidingWithoutAHudDoesNothingAndHideInViewRemovesEveryHudOfThatView) {
    LoadingHUD::hide();
    driver.runUntilIdle();
    EXPECT_EQ(LoadingHUD::current(), nullptr);

    LoadingHUD::show();
    driver.runUntilIdle();
    ASSERT_NE(LoadingHUD::current(), nullptr);
    EXPECT_EQ(LoadingHUD::current()->textLabel().text(), ThemeFactory::texts().loadingText);
    LoadingHUD::hide();

    auto host = std::make_shared<platform::ui::View>(Rect{0, 0, 300, 200});
    game.window->addSubview(host);
    LoadingHUD::showInView(host);
    LoadingHUD::showInView(host, "Second");
    driver.runUntilIdle();
    EXPECT_EQ(host->subviews().size(), 2u);
    EXPECT_EQ(host->subviews()[0]->frame(), Rect(0, 0, 300, 200));
    LoadingHUD::hideInView(host);
    driver.runUntilIdle();
    EXPECT_TRUE(host->subviews().empty());
}

}  // namespace
}  // namespace sdk
