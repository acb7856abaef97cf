// The floating ball's picture: the server's icon through the session's image loader, the
// bundle's icon while it loads and when it cannot be had.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/SessionThemeDataSource.h"
#include "foundation/config/SDKConfig.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "tests/support/ScriptedHttpListener.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ImageUtilities.h"
#include "ui/ThemeFactory.h"
#include "ui/ball/FloatingBallView.h"

namespace sdk {
namespace {

using testsupport::ScriptedHttpListener;

// The tests tell pictures apart by size alone. The ball, the switches and the theme's data source
// are shared by the process, so what a test changes is put back when the fixture is destroyed.
class FloatingBallIconUiTest : public uitest::UiTest {
  protected:
    FloatingBallIconUiTest() {
        SessionThemeDataSource::install();
        saved = SDKConfig::shared().featureSwitches();
    }
    ~FloatingBallIconUiTest() override {
        // The ball goes away before the switches are restored, and the loop is then drained so
        // that work still queued does not run into the next test.
        ball().hide();
        SDKConfig::shared().setFeatureSwitches(saved);
        driver.runUntilIdle();
    }

    static FloatingBallView& ball() { return *FloatingBallView::shared(); }
    static platform::ui::Size bundleIconSize() {
        return ImageUtilities::sdkImageNamed(ThemeFactory::style().floatingBallImageName)->size();
    }
    static std::optional<platform::ui::Size> shownIconSize() {
        const auto image = ball().iconView().image();
        return image ? std::optional(image->size()) : std::nullopt;
    }
    void showWithIconURL(std::optional<std::string> url) {
        // Starting from the saved switches rather than the current ones keeps repeated calls
        // independent: only the ball's settings differ.
        auto switches = saved;
        switches.floatingBall = FloatingBallSettings{true, std::move(url)};
        SDKConfig::shared().setFeatureSwitches(switches);
        ball().show([](const std::string&) {});
    }
    // Runs the loop until the image loader has answered for the URL: the ball asked first, so
    // its answer has come by then.
    void finishLoading(const std::string& url) {
        bool answered = false;
        ThemeFactory::dataSource().loadImage(url, [&](auto) { answered = true; });
        ASSERT_TRUE(platform::MainLoop::shared().runUntil([&] { return answered; },
                                                          std::chrono::seconds(10)));
    }

    ScriptedHttpListener listener{[](const ScriptedHttpListener::Request& request, std::size_t) {
        if (request.target == "/ball.png") {
            return ScriptedHttpListener::Reply(
                200, platform::ui::Image::solidColor(platform::ui::Color::rgba(0, 0.5, 1), {9, 7})
                         ->pngBytes()
                         .value());
        }
        if (request.target == "/text") {
            return ScriptedHttpListener::Reply(200, "not a picture");
        }
        return ScriptedHttpListener::Reply(404, "none");
    }};
    FeatureSwitches saved;
};

TEST_F(FloatingBallIconUiTest, TheServersIconReplacesTheBundleIconOnceLoaded) {
    const platform::ui::Size served{9, 7};
    // With equal sizes the later checks could not tell the served picture from the bundle's.
    ASSERT_NE(bundleIconSize(), served);
    const std::string url = listener.url("/ball.png");
    showWithIconURL(url);
    // The test has not run the loop since the ball was shown, so this sees the picture used while
    // loading.
    EXPECT_EQ(shownIconSize(), bundleIconSize());
    finishLoading(url);
    EXPECT_EQ(shownIconSize(), served);

    // Shown again, it asks the loader again and gets the kept picture without a new request.
    ball().hide();
    showWithIconURL(url);
    finishLoading(url);
    EXPECT_EQ(shownIconSize(), served);
    // Two shows and two finishLoading calls asked for this URL, yet the server saw one request.
    EXPECT_EQ(listener.requests().size(), 1u);
}

TEST_F(FloatingBallIconUiTest, WithoutAUsableIconTheBundleIconStays) {
    struct Case {
        const char* name;
        std::optional<std::string> url;
    };
    const std::vector<Case> cases{
        {"no icon", std::nullopt},
        {"empty", ""},
        {"not an address", "ball.png"},
        {"missing", listener.url("/missing.png")},
        {"not a picture", listener.url("/text")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        showWithIconURL(c.url);
        // A null or empty URL gives the loader nothing to answer for. The malformed "ball.png"
        // does go through finishLoading, so the loader has to answer for it as well, or the wait
        // fails after ten seconds.
        if (c.url && !c.url->empty()) {
            finishLoading(*c.url);
        }
        // Draining the loop gives a late change of picture the chance to show before the size is
        // compared.
        driver.runUntilIdle();
        EXPECT_EQ(shownIconSize(), bundleIconSize());
        ball().hide();
    }
}

}  // namespace
}  // namespace sdk
