// The web pages in the real engine (needs a display, such as Xvfb), served from loopback: a
// bridge request from a page's script (the SDK link asking for the token) until its JSON
// answer is back in the page's callback, timed by the page itself over 50 round trips (goal:
// mean under 5 ms); and the screen router opening the full-screen page until the page's first
// painted frame, which the page reports through the bridge from its second animation frame
// (goal: median under 300 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "foundation/config/ConfigEntry.h"
#include "platform/device/Application.h"
#include "platform/runtime/MainLoop.h"
#include "platform/web/GtkEnvironment.h"
#include "tests/support/ScriptedHttpListener.h"
#include "tests/support/SharedBundle.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/web/WebTestSupport.h"
#include "ui/ScreenRouter.h"
#include "ui/UIManager.h"
#include "ui/web/WebBridgeActionHandler.h"
#include "ui/web/WebPageViewController.h"
#include "ui/web/WebScreens.h"

namespace {

using platform::MainLoop;
using testsupport::ScriptedHttpListener;

// Hands the page's actions to the bridge, as the SDK manager does.
struct BridgeDelegate : sdk::webtest::RecordingScreenDelegate {
    void handleWebViewAction(platform::WebView& view, const std::string& action,
                             const nlohmann::json& parameters) override {
        RecordingScreenDelegate::handleWebViewAction(view, action, parameters);
        bridge.handle(&view, action, parameters, sdk::WebBridgeSource::page);
    }
    sdk::WebBridgeActionHandler bridge;
};

struct Scene {
    Scene() {
        hasDisplay = platform::GtkEnvironment::ensure();
        host->origins = {"http://127.0.0.1:" + std::to_string(pages.port())};
        sdk::WebBridgeHost::install(host);
        sdk::ThemeFactory::setDataSource(session);
        sdk::WebScreens::registerScreens();
        platform::Application::shared().becomeActive();
    }

    static ScriptedHttpListener::Reply html(const std::string& body) {
        return {200, body, {{"Content-Type", "text/html"}}};
    }

    // Before the texts below read the configuration.
    struct Bundle {
        Bundle() { sdk::SharedBundleEnvironment{}.SetUp(); }
    } bundle;
    const std::string scheme = sdk::entryText(sdk::SDKConfig::shared().strings().sdkSchemePrefix);
    // /bridge times 50 round trips back to back and shows "rt:MEAN:MAX" in its title (the
    // page's clock is coarse, so the mean over all of them is the figure).
    const std::string handler = sdk::entryText(sdk::ThemeFactory::style().primaryScriptHandlerName);
    ScriptedHttpListener pages{[this](const ScriptedHttpListener::Request& request, std::size_t) {
        // /painted posts to the bridge once its first frame is on screen: a callback of the
        // second animation frame runs after the first one was painted.
        if (request.target == "/painted") {
            return html(
                "<title>painted</title><body style=\"background:#2a6\"><h1>Portal</h1>"
                "<script>requestAnimationFrame(function () { requestAnimationFrame(function () {"
                " window.webkit.messageHandlers." +
                handler + ".postMessage('painted'); }); });</script></body>");
        }
        return html(
            "<title>start</title><script>var t = [], t0, first;"
            "function go() { t0 = performance.now(); if (!first) first = t0; location.href = "
            "'" +
            scheme +
            "://get_token'; }"
            "window.onSdkToken = function () { t.push(performance.now() - t0);"
            "  if (t.length < 50) { Promise.resolve().then(go); return; }"
            "  t.sort(function (a, b) { return a - b; });"
            "  document.title = 'rt:' + (performance.now() - first) / 50 + ':' + t[49]; };"
            "go();</script>");
    }};
    bool hasDisplay = false;
    std::shared_ptr<sdk::webtest::RecordingBridgeHost> host =
        std::make_shared<sdk::webtest::RecordingBridgeHost>();
    std::shared_ptr<BridgeDelegate> delegate = std::make_shared<BridgeDelegate>();
    std::shared_ptr<sdk::webtest::TokenSource> session =
        std::make_shared<sdk::webtest::TokenSource>();
};

Scene& scene() {
    static Scene shared;
    return shared;
}

bool ready(benchmark::State& state, Scene& s) {
    if (!s.hasDisplay) {
        state.SkipWithError("needs a display (DISPLAY)");
        return false;
    }
    return true;
}

void BM_BridgeRoundTripInPage(benchmark::State& state) {
    Scene& s = scene();
    if (!ready(state, s)) {
        return;
    }
    std::string title;
    for (auto _ : state) {
        auto screen = std::make_shared<sdk::WebPageViewController>();
        screen->setParameter(s.pages.url("/bridge"));
        screen->setDelegate(s.delegate);
        screen->view();
        MainLoop::shared().runUntil(
            [&] {
                title = screen->webView()->title();
                return title.rfind("rt:", 0) == 0;
            },
            std::chrono::seconds(30));
    }
    double mean = 0;
    double max = 0;
    if (std::sscanf(title.c_str(), "rt:%lf:%lf", &mean, &max) != 2) {
        state.SkipWithError("the page did not finish its round trips");
        return;
    }
    state.counters["mean_ms"] = mean;
    state.counters["max_ms"] = max;
}
BENCHMARK(BM_BridgeRoundTripInPage)->Iterations(1)->UseRealTime();

void BM_RouterToFirstPaintedPage(benchmark::State& state) {
    Scene& s = scene();
    if (!ready(state, s)) {
        return;
    }
    const std::string painted = s.handler + " \"painted\"";
    std::vector<double> times;
    for (auto _ : state) {
        for (int run = 0; run < 10; ++run) {
            s.delegate->actions.clear();
            const auto start = std::chrono::steady_clock::now();
            sdk::ScreenRouter::showScreenWithType(sdk::ScreenType::fullScreenWeb,
                                                  s.pages.url("/painted"), s.delegate);
            const bool done = MainLoop::shared().runUntil(
                [&] {
                    return std::find(s.delegate->actions.begin(), s.delegate->actions.end(),
                                     painted) != s.delegate->actions.end();
                },
                std::chrono::seconds(30));
            const auto end = std::chrono::steady_clock::now();
            sdk::UIManager::shared().closeAllWindows();
            MainLoop::shared().runUntil([] { return sdk::UIManager::shared().windowCount() == 0; },
                                        std::chrono::seconds(5));
            if (!done) {
                state.SkipWithError("the page never reported its first painted frame");
                return;
            }
            times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["max_ms"] = times.back();
}
BENCHMARK(BM_RouterToFirstPaintedPage)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
