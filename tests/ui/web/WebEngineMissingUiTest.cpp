// The web screens when the web engine cannot be loaded: the player is told, and the screen can
// still be closed.

#include <gtest/gtest.h>

#include <chrono>

#include "foundation/config/ConfigEntry.h"
#include "platform/runtime/Bundle.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Window.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/web/WebTestSupport.h"
#include "ui/AlertView.h"
#include "ui/ScreenRouter.h"
#include "ui/ThemeFactory.h"
#include "ui/web/WebPageViewController.h"
#include "ui/web/WebScreens.h"

namespace sdk {
namespace {

// Opens the web screens while the main bundle is a directory without the web engine, and checks
// that the player gets a message and can still leave. The constructor reads the expected message
// before it switches the bundle, and the destructor switches back, because the main bundle is
// shared by the whole process. The first test works from the top window down: it closes the alert,
// then the page under it, until no window is left.
class WebEngineMissingUiTest : public uitest::UiTest {
  protected:
    WebEngineMissingUiTest() {
        WebScreens::registerScreens();
        // The tables are read from the built bundle first; then the main bundle becomes one
        // without the engine's module.
        message = entryText(ThemeFactory::texts().webEngineUnavailableText);
        // The folder exists but stays empty, so what the bundle lacks is the module and not the
        // place for it.
        std::filesystem::create_directories(bundleWithoutEngine.path() / "Frameworks");
        platform::Bundle::setMain(bundleWithoutEngine.path());
    }
    ~WebEngineMissingUiTest() override {
        // Runs before bundleWithoutEngine is destroyed, so the main bundle no longer points to
        // that directory when the member goes.
        platform::Bundle::setMain(std::filesystem::path(SDK_APP_BUNDLE_DIR));
    }

    testsupport::TempDir bundleWithoutEngine;
    std::string message;
    std::shared_ptr<webtest::RecordingScreenDelegate> delegate =
        std::make_shared<webtest::RecordingScreenDelegate>();
};

TEST_F(WebEngineMissingUiTest, APageScreenTellsThePlayerAndItsCloseButtonClosesIt) {
    // An empty text would make the label checks below meaningless.
    ASSERT_FALSE(message.empty());
    ScreenRouter::showScreenWithType(ScreenType::webPage, std::string(webtest::kTrustedOrigin),
                                     delegate);
    driver.runUntilIdle();
    ASSERT_NE(uitest::shownLabel(message), nullptr) << "the player is told the page cannot open";
    ASSERT_EQ(UIManager::shared().windowCount(), 2u) << "the page, and the alert over it";

    auto* alert = dynamic_cast<AlertView*>(
        UIManager::shared().topWindow()->rootViewController()->view().get());
    ASSERT_NE(alert, nullptr);
    // The tap below takes the button at index 0, and a count of one leaves no doubt about which
    // that is.
    ASSERT_EQ(alert->buttonStackView().arrangedSubviews().size(), 1u);
    driver.tap(*alert->buttonStackView().arrangedSubviews()[0]);
    driver.advance(std::chrono::milliseconds(300));
    EXPECT_EQ(uitest::shownLabel(message), nullptr);
    // Only the alert's window has gone, so the top window is now the page's.
    ASSERT_EQ(UIManager::shared().windowCount(), 1u);

    auto* navigation = dynamic_cast<platform::ui::NavigationController*>(
        UIManager::shared().topWindow()->rootViewController().get());
    ASSERT_NE(navigation, nullptr);
    auto* page = dynamic_cast<WebPageViewController*>(navigation->topViewController());
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(page->closeButton().isHidden()) << "a page that cannot open can be closed";
    driver.tap(page->closeButton());
    driver.advance(std::chrono::milliseconds(600));
    EXPECT_EQ(UIManager::shared().windowCount(), 0u);
}

TEST_F(WebEngineMissingUiTest, TheFullScreenPageTellsThePlayerToo) {
    ScreenRouter::showScreenWithType(ScreenType::fullScreenWeb,
                                     std::string(webtest::kTrustedOrigin) + "/portal", delegate);
    driver.runUntilIdle();
    EXPECT_NE(uitest::shownLabel(message), nullptr);
}

}  // namespace
}  // namespace sdk
