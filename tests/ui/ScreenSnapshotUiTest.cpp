// Whole screens compared with reference images (UPDATE_SNAPSHOTS=1 rewrites them).

#include <gtest/gtest.h>

#include "foundation/logging/FileLogDestination.h"
#include "platform/ui/testing/ImageComparison.h"
#include "tests/support/TempDir.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/AlertView.h"
#include "ui/LoadingHUD.h"
#include "ui/LogViewerViewController.h"
#include "ui/Toast.h"

namespace sdk {
namespace {

using namespace std::chrono_literals;

// Each test brings one piece of UI to rest on the headless screen and then compares the rendered
// picture. Moving the clock or running the loop before expectMatches matters, since a picture
// taken in mid-animation would not match.
class ScreenSnapshotUiTest : public uitest::UiTest {
  protected:
    // A mismatch is reported with EXPECT, so the calling test carries on and can still take its UI
    // down, as LoadingHud does.
    void expectMatches(const std::string& name) {
        const std::string reference =
            std::string(SDK_SOURCE_DIR) + "/tests/fixtures/ui/sdk-" + name + ".png";
        const auto result = platform::ui::compareWithReference(
            driver.render(1), reference, (out.path() / "snapshots").string(), 8, 60);
        EXPECT_TRUE(result.matches) << name << ": " << result.message;
    }

    // Belongs to the fixture, so each test passes a folder of its own to the comparison.
    testsupport::TempDir out;
};

TEST_F(ScreenSnapshotUiTest, Alert) {
    AlertView::showWithTitle("Notice", "The code you entered has expired. Request a new one.",
                             {"Cancel", "Resend"}, nullptr);
    driver.advance(300ms);
    expectMatches("alert");
}

TEST_F(ScreenSnapshotUiTest, Toast) {
    Toast::showBottom("Код отправлен · 验证码已发送");
    driver.advance(400ms);
    expectMatches("toast");
}

TEST_F(ScreenSnapshotUiTest, LoadingHud) {
    LoadingHUD::showWithText("Loading…");
    driver.runUntilIdle();
    expectMatches("hud");
    LoadingHUD::hide();
    driver.runUntilIdle();
}

TEST_F(ScreenSnapshotUiTest, LogViewer) {
    testsupport::TempDir folder;
    auto viewer = std::make_shared<LogViewerViewController>(
        sdk::LogDestination::make<FileLogDestination>(folder.path()));
    UIManager::shared().showViewController(viewer);
    driver.runUntilIdle();
    // The log text arrives while the main loop runs, so the picture must wait until the text view
    // has something to show.
    ASSERT_TRUE(
        platform::MainLoop::shared().runUntil([&] { return !viewer->textView().text().empty(); }));
    expectMatches("log-viewer");
}

}  // namespace
}  // namespace sdk
