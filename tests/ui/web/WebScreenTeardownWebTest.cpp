// Web screens going away in the real engine: with the process, while their page loads, and
// while the page's messages to the bridge are still arriving.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "core/interfaces/ScreenPresenter.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "platform/runtime/MainLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/web/GtkEnvironment.h"
#include "tests/support/ScriptedHttpListener.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/web/WebTestSupport.h"
#include "ui/ScreenRouter.h"
#include "ui/web/WebBridgeActionHandler.h"
#include "ui/web/WebScreens.h"
#include "ui/web/WebViewController.h"

namespace sdk {
namespace {

using platform::MainLoop;
using testsupport::ScriptedHttpListener;

// The screens the bridge opens and closes, on the router, as the app installs them.
struct RouterScreens : ScreenPresenter {
    void showScreen(ScreenType type, ScreenParameter parameter,
                    std::weak_ptr<PanelScreenDelegate> delegate) override {
        ScreenRouter::showScreenWithType(type, std::move(parameter), std::move(delegate));
    }
    void showScreenInDetachedWindow(ScreenType type, ScreenParameter parameter,
                                    std::weak_ptr<PanelScreenDelegate> delegate) override {
        ScreenRouter::showScreenInDetachedWindowWithType(type, std::move(parameter),
                                                         std::move(delegate));
    }
    void closeTopScreen() override { ScreenRouter::closeTopScreen(); }
    void closeAllScreens() override { ScreenRouter::closeAllScreens(); }
    void closeAllWindows(std::function<void()> completion) override {
        UIManager::shared().closeAllWindowsWithCompletion(std::move(completion));
    }
};

// A page the server holds back until the test lets it go.
class HeldPage {
  public:
    ScriptedHttpListener::Reply wait() {
        std::unique_lock lock(mutex_);
        arrived_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
        return {200, "<title>late</title>", {{"Content-Type", "text/html"}}};
    }
    bool arrived() {
        std::lock_guard lock(mutex_);
        return arrived_;
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool arrived_ = false;
    bool released_ = false;
};

class WebScreenTeardownWebTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(platform::GtkEnvironment::ensure()) << "needs a display";
        WebScreens::registerScreens();
        host->origins = {"http://127.0.0.1:" + std::to_string(pages.port())};
        WebBridgeHost::install(host);
        ScreenPresenter::install(screens);
        ThemeFactory::setDataSource(session);
    }
    void TearDown() override {
        held.release();
        UIManager::shared().closeAllWindows();
        MainLoop::shared().runUntil([] { return UIManager::shared().windowCount() == 0; },
                                    std::chrono::seconds(5));
        ThemeFactory::setDataSource(nullptr);
        ScreenPresenter::install({});
    }

    // The page screen of that type on the router, shown, its web view made.
    platform::WebView& show(ScreenType type, const std::string& path) {
        ScreenRouter::showScreenWithType(type, pages.url(path), delegate);
        EXPECT_TRUE(waitFor([] { return UIManager::shared().windowCount() > 0; }));
        platform::ui::Window* window = UIManager::shared().topWindow();
        auto* root = window ? window->rootViewController().get() : nullptr;
        auto* navigation = root ? dynamic_cast<platform::ui::NavigationController*>(root) : nullptr;
        auto* screen = navigation
                           ? dynamic_cast<WebViewController*>(navigation->topViewController())
                           : nullptr;
        EXPECT_TRUE(screen && screen->webView());
        return *screen->webView();
    }

    std::string link(const std::string& action) const { return scheme + "://" + action; }

    // Asks for the user; once answered, closes its screen and then sends a message and a link
    // every millisecond.
    std::string chattyPage() const {
        return "<title>chatty</title><script>window.onSdkUserInfo = function () {"
               " location.href = '" +
               link(closeAction) + "'; setInterval(function () { window.webkit.messageHandlers." +
               handler + ".postMessage('again'); location.href = '" + link(userInfoAction) +
               "'; }, 1); }; location.href = '" + link(userInfoAction) + "';</script>";
    }

    static bool waitFor(const std::function<bool()>& done) {
        return MainLoop::shared().runUntil(done, std::chrono::seconds(20));
    }
    static void runFor(std::chrono::milliseconds time) {
        MainLoop::shared().runUntil([] { return false; }, time);
    }

    const std::string scheme = entryText(SDKConfig::shared().strings().sdkSchemePrefix);
    const std::string handler = entryText(ThemeFactory::style().primaryScriptHandlerName);
    const CoreStringTable& strings = SDKConfig::shared().strings();
    const std::string closeAction = entryText(strings.jsActionClose);
    const std::string userInfoAction = entryText(strings.jsActionGetUserInfo);
    HeldPage held;
    // /page is an ordinary page; /held is answered once the test releases it; /chatty asks the
    // bridge for the user, has its screen closed, and keeps sending messages.
    ScriptedHttpListener pages{[this](const ScriptedHttpListener::Request& request, std::size_t) {
        if (request.target == "/held") {
            return held.wait();
        }
        const bool chatty = request.target == "/chatty";
        return ScriptedHttpListener::Reply{
            200, chatty ? chattyPage() : "<title>page</title>", {{"Content-Type", "text/html"}}};
    }};
    std::shared_ptr<webtest::RecordingBridgeHost> host =
        std::make_shared<webtest::RecordingBridgeHost>();
    std::shared_ptr<webtest::BridgeDelegate> delegate = std::make_shared<webtest::BridgeDelegate>();
    std::shared_ptr<webtest::TokenSource> session = std::make_shared<webtest::TokenSource>();
    std::shared_ptr<RouterScreens> screens = std::make_shared<RouterScreens>();
};

// The game may end while a page screen is still open: the process ends as cleanly as any other
// (under the sanitizers, any touch of freed memory while the screen goes away fails the exit).
TEST_F(WebScreenTeardownWebTest, TheProcessEndsCleanlyWithAPageScreenStillOpen) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (ScreenType type : {ScreenType::webPage, ScreenType::fullScreenWeb}) {
        SCOPED_TRACE(screenTypeNumber(type));
        EXPECT_EXIT(
            {
                platform::WebView& view = show(type, "/page");
                waitFor([&] { return view.title() == "page"; });
                std::exit(view.title() == "page" ? 0 : 3);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST_F(WebScreenTeardownWebTest, APageClosedWhileItLoadsTellsNobodyWhenItsAnswerComes) {
    platform::WebView& view = show(ScreenType::webPage, "/held");
    ASSERT_TRUE(waitFor([&] { return held.arrived(); }));
    ASSERT_TRUE(view.isLoading());
    UIManager::shared().closeAllWindows();
    ASSERT_TRUE(waitFor([] { return UIManager::shared().windowCount() == 0; }));
    held.release();
    runFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(delegate->actions.empty());
}

TEST_F(WebScreenTeardownWebTest, APageWhoseMessagesKeepComingAfterItsScreenClosedIsNotHeard) {
    show(ScreenType::webPage, "/chatty");
    ASSERT_TRUE(waitFor([] { return UIManager::shared().windowCount() == 0; }));
    const auto heard = delegate->actions;
    runFor(std::chrono::milliseconds(300));
    EXPECT_EQ(delegate->actions, heard);
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[0], userInfoAction + " \"" + link(userInfoAction) + "\"");
    EXPECT_EQ(heard[1], closeAction + " \"" + link(closeAction) + "\"");
}

}  // namespace
}  // namespace sdk
