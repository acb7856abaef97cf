// A page screen on the headless screen, in the real engine: its picture shows the page, and a
// tap on one of the page's buttons, found by its text, clicks it.

#include <gtest/gtest.h>

#include <cairo.h>

#include <chrono>
#include <cstdint>

#include "platform/runtime/MainLoop.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/web/GtkEnvironment.h"
#include "tests/support/ScriptedHttpListener.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/web/WebTestSupport.h"
#include "ui/ScreenRouter.h"
#include "ui/web/WebScreens.h"
#include "ui/web/WebViewHost.h"

namespace sdk {
namespace {

using platform::MainLoop;
using testsupport::ScriptedHttpListener;

// The colour of the screen's picture at a point, as 0xRRGGBB.
std::uint32_t pixelAt(cairo_surface_t* picture, platform::ui::Point point, double scale) {
    // Cairo wants pending drawing finished before the image data is read directly.
    cairo_surface_flush(picture);
    // Points are scaled to pixels and fractions are cut off: at scale 2 the point (10, 20) is the
    // pixel (20, 40). The point has to lie inside the picture.
    const int x = static_cast<int>(point.x * scale);
    const int y = static_cast<int>(point.y * scale);
    // The stride is in bytes and may be more than the width times four, so the row is found by
    // bytes before the data is read as 32-bit pixels.
    const unsigned char* row =
        cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture);
    // The mask drops the top byte, which is not part of the colour: 0xFFFF0000 becomes 0xFF0000.
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
}

// There is no test driver here: each wait runs the main loop until its condition holds or its time
// is up.
class WebPageOnScreenWebTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, though TearDown() still runs.
        ASSERT_TRUE(platform::GtkEnvironment::ensure()) << "needs a display";
        WebScreens::registerScreens();
        ThemeFactory::setDataSource(session);
    }
    void TearDown() override {
        // Closing takes some turns of the main loop, so the data source is removed only after the
        // windows have gone or five seconds have passed.
        UIManager::shared().closeAllWindows();
        MainLoop::shared().runUntil([] { return UIManager::shared().windowCount() == 0; },
                                    std::chrono::seconds(5));
        ThemeFactory::setDataSource(nullptr);
    }

    static bool waitFor(const std::function<bool()>& done) {
        return MainLoop::shared().runUntil(done, std::chrono::seconds(20));
    }

    // The reply is the same for every path. The button sets the document's title when clicked,
    // which lets the test see the click from outside the page.
    ScriptedHttpListener pages{[](const ScriptedHttpListener::Request&, std::size_t) {
        return ScriptedHttpListener::Reply{
            200,
            "<title>red</title><body style=\"margin:0;background:#ff0000\">"
            "<button style=\"width:200px;height:60px\""
            " onclick=\"document.title = 'pressed'\">Press me</button></body>",
            {{"Content-Type", "text/html"}}};
    }};
    std::shared_ptr<webtest::RecordingScreenDelegate> delegate =
        std::make_shared<webtest::RecordingScreenDelegate>();
    std::shared_ptr<webtest::TokenSource> session = std::make_shared<webtest::TokenSource>();
};

TEST_F(WebPageOnScreenWebTest, ThePictureShowsThePageAndATapOnItsButtonClicksIt) {
    for (ScreenType type : {ScreenType::webPage, ScreenType::fullScreenWeb}) {
        SCOPED_TRACE(screenTypeNumber(type));
        ScreenRouter::showScreenWithType(type, pages.url("/red"), delegate);
        ASSERT_TRUE(waitFor([] { return UIManager::shared().windowCount() > 0; }));
        platform::ui::Window* window = UIManager::shared().topWindow();
        WebViewHost* host = uitest::firstViewOf<WebViewHost>(*window);
        ASSERT_NE(host, nullptr);
        // The button is found, at the page's size, once the page has loaded.
        ASSERT_TRUE(waitFor([&] { return !host->elements().empty(); }));
        ASSERT_EQ(host->elements()[0].name, "Press me");
        EXPECT_EQ(host->elements()[0].frame.size, (platform::ui::Size{200, 60}));

        platform::ui::Screen& screen = platform::ui::Screen::shared();
        screen.layoutIfNeeded();
        // Converts in two steps, from the host to its window and from there to the screen, because
        // touches and the picture both use screen positions.
        const auto onScreen = [&](platform::ui::Point inHost) {
            return window->convertToScreen(host->convertPointTo(inHost, nullptr));
        };
        const platform::ui::Point onButton = onScreen(host->elements()[0].frame.center());
        screen.events().touchDown(onButton);
        screen.events().touchUp(onButton);
        ASSERT_TRUE(waitFor([&] { return host->webView().title() == "pressed"; }));
        EXPECT_EQ(UIManager::shared().windowCount(), 1u) << "the tap was the page's alone";

        // The engine paints the page a moment after it loaded: the picture turns red then.
        const platform::ui::Rect page = host->bounds();
        // Ten points above the lower edge of the page, away from the button at its top, so that
        // the background's colour is read.
        const platform::ui::Point belowButton = onScreen({page.midX(), page.maxY() - 10});
        const double scale = screen.scale();
        std::uint32_t colour = 0;
        // At most 100 rounds of 100 ms, about ten seconds besides the rendering, and the loop
        // stops at the first red pixel. The condition passed to runUntil is always false, so each
        // round uses its full time.
        for (int attempt = 0; attempt < 100 && colour != 0xFF0000; ++attempt) {
            MainLoop::shared().runUntil([] { return false; }, std::chrono::milliseconds(100));
            // The picture is read while the renderer that made it is still alive, and each round
            // renders anew.
            platform::ui::ScreenRenderer renderer;
            colour = pixelAt(renderer.render(scale), belowButton, scale);
        }
        EXPECT_EQ(colour, 0xFF0000u) << std::hex << colour;

        // The next screen type needs to start from zero windows: its first wait takes any window
        // for its own, and the later check expects exactly one.
        UIManager::shared().closeAllWindows();
        ASSERT_TRUE(waitFor([] { return UIManager::shared().windowCount() == 0; }));
    }
}

}  // namespace
}  // namespace sdk
