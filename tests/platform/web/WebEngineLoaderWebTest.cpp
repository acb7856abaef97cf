// The web engine's module from the built bundle, opened by the first view, in this process.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/runtime/Bundle.h"
#include "platform/runtime/MainLoop.h"
#include "platform/web/UnavailableWebView.h"
#include "platform/web/WebEngineLoader.h"
#include "platform/web/WebViewDelegate.h"
#include "platform/web/WebViewFactory.h"

namespace {

using platform::MainLoop;

struct LoadRecorder : platform::WebViewDelegate {
    void didFinishLoading(platform::WebView&) override { finished = true; }
    void didFailLoading(platform::WebView&, const platform::LoadFailure& failure) override {
        failed = failure.error.message;
    }
    bool finished = false;
    std::optional<std::string> failed;
};

TEST(WebEngineLoaderWebTest, TheFirstViewLoadsTheBundlesEngineWhichRunsOnThisMainLoop) {
    platform::Bundle::setMain(std::filesystem::path(SDK_APP_BUNDLE_DIR));
    EXPECT_FALSE(platform::WebEngineLoader::shared().isLoaded());

    std::unique_ptr<platform::WebView> view = platform::WebViewFactory::shared().make();
    ASSERT_EQ(dynamic_cast<platform::UnavailableWebView*>(view.get()), nullptr)
        << static_cast<platform::UnavailableWebView*>(view.get())->reason().message;
    EXPECT_TRUE(platform::WebEngineLoader::shared().isLoaded());
    ASSERT_NE(view->nativeWidget(), nullptr);
    EXPECT_TRUE(GTK_IS_WIDGET(view->nativeWidget()));

    LoadRecorder recorder;
    view->setDelegate(&recorder);
    view->loadHtml("<title>from the module</title><p>hello</p>", "http://127.0.0.1/");
    ASSERT_TRUE(MainLoop::shared().runUntil([&] { return recorder.finished || recorder.failed; },
                                            std::chrono::seconds(20)));
    EXPECT_FALSE(recorder.failed) << *recorder.failed;
    // The script's answer comes back through this program's main loop.
    std::optional<platform::ScriptResult> title;
    view->evaluateJavaScript("document.title",
                             [&](const platform::ScriptResult& result) { title = result; });
    ASSERT_TRUE(
        MainLoop::shared().runUntil([&] { return title.has_value(); }, std::chrono::seconds(20)));
    EXPECT_EQ(title->value, "from the module");

    // A second view comes from the module already loaded.
    EXPECT_EQ(dynamic_cast<platform::UnavailableWebView*>(
                  platform::WebViewFactory::shared().make().get()),
              nullptr);
    view->setDelegate(nullptr);
    view.reset();
    platform::Bundle::setMain(std::nullopt);
}

}  // namespace
