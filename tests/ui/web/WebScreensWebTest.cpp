// The web screens and the bridge in the real engine, against pages served on loopback.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "platform/runtime/MainLoop.h"
#include "platform/web/GtkEnvironment.h"
#include "tests/support/PublisherServerProcess.h"
#include "tests/support/ScriptedHttpListener.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/web/WebTestSupport.h"
#include "ui/web/WebBridgeActionHandler.h"
#include "ui/web/WebPageViewController.h"

namespace sdk {
namespace {

using platform::MainLoop;
using testsupport::ScriptedHttpListener;

// Runs a real page controller without a window, with the bridge behind its delegate. The two
// listeners serve pages that make the same bridge calls, so a difference in outcome comes from
// their origin.
class WebScreensWebTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here skips the test body, while TearDown still runs; it copes because
        // the screen is then null.
        ASSERT_TRUE(platform::GtkEnvironment::ensure()) << "needs a display";
        // Both listeners are on loopback and differ in port, so trusting just this one also checks
        // that the port counts as part of the origin.
        host->origins = {"http://127.0.0.1:" + std::to_string(trusted.port())};
        // The bridge's token and the session's differ on purpose: the first answers get_token and
        // the second goes into the request header, so a mix-up would show. The quotes in the first
        // test how the answer is escaped.
        host->sessionToken = "tok-\"9\"";
        WebBridgeHost::install(host);
        ThemeFactory::setDataSource(session);
        session->token = "tok-1";
    }
    void TearDown() override {
        // The controller and its engine view go first, while the delegate, the host and the
        // listeners they use still exist.
        screen.reset();
        ThemeFactory::setDataSource(nullptr);
    }

    // A page screen showing the URL, its view loaded.
    platform::WebView& open(const std::string& url) {
        // The URL and the delegate are set before view(), which builds the web view and starts the
        // load; set later, the page's first actions could be missed. Another call replaces the
        // screen and ends the earlier reference.
        screen = std::make_shared<WebPageViewController>();
        screen->setParameter(url);
        screen->setDelegate(delegate);
        screen->view();
        return *screen->webView();
    }

    // Keeps the main loop running while it waits, as the engine's callbacks arrive there. Answers
    // false if 20 seconds pass first.
    bool waitFor(const std::function<bool()>& done) {
        return MainLoop::shared().runUntil(done, std::chrono::seconds(20));
    }

    std::string titleOf(platform::WebView& view) {
        std::optional<std::string> title;
        view.evaluateJavaScript("document.title", [&](const platform::ScriptResult& result) {
            // A result that is not a string becomes an empty title. The optional still gets a
            // value, so the wait ends on it too.
            title = result.value.is_string() ? result.value.get<std::string>() : "";
        });
        EXPECT_TRUE(waitFor([&] { return title.has_value(); }));
        return title.value_or("");
    }

    // Polls the page's title: answers whether it became the text.
    bool waitForTitle(platform::WebView& view, const std::string& expected) {
        // Up to 100 tries with 100 ms between them, so about ten seconds plus the time the scripts
        // take.
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (titleOf(view) == expected) {
                return true;
            }
            // The condition is never met, which makes this a pause that still lets the engine
            // work.
            MainLoop::shared().runUntil([] { return false; }, std::chrono::milliseconds(100));
        }
        return false;
    }

    // The content type makes the engine treat the body as a page and run its scripts.
    static ScriptedHttpListener::Reply html(const std::string& body) {
        return {200, body, {{"Content-Type", "text/html"}}};
    }

    // These two are declared before the listeners, whose replies read them, and so are also
    // destroyed after them.
    const std::string scheme = entryText(SDKConfig::shared().strings().sdkSchemePrefix);
    const std::string handler = entryText(ThemeFactory::style().primaryScriptHandlerName);
    // The SDK's page: asks for the token by an SDK link, shows the answer in its title, posts
    // a message, and opens a window.
    ScriptedHttpListener trusted{[this](const ScriptedHttpListener::Request& request, std::size_t) {
        if (request.target == "/second") {
            return html("<title>second</title>");
        }
        // The callback is defined before the link is followed, so it is there when the token
        // arrives. The title moves from start to token: plus the answer, which is how the tests
        // see the result.
        return html(
            "<title>start</title><script>"
            "window.onSdkToken = function (t) { document.title = 'token:' + t; };"
            "window.webkit.messageHandlers." +
            handler + ".postMessage('vip');" + "location.href = '" + scheme +
            "://get_token';</script>");
    }};
    // Makes the same two calls but defines no callback, so its title stays foreign.
    ScriptedHttpListener foreign{[this](const ScriptedHttpListener::Request&, std::size_t) {
        return html(
            "<title>foreign</title><script>"
            "window.webkit.messageHandlers." +
            handler + ".postMessage('steal');" + "location.href = '" + scheme +
            "://get_token';</script>");
    }};
    std::shared_ptr<webtest::RecordingBridgeHost> host =
        std::make_shared<webtest::RecordingBridgeHost>();
    std::shared_ptr<webtest::BridgeDelegate> delegate = std::make_shared<webtest::BridgeDelegate>();
    std::shared_ptr<webtest::TokenSource> session = std::make_shared<webtest::TokenSource>();
    std::shared_ptr<WebPageViewController> screen;
};

// One page load covers the whole round trip: message and link go out to the delegate, and the
// bridge's answer comes back as a script call.
TEST_F(WebScreensWebTest, ATrustedPageGetsTheTokenAndItsAnswerAsAJsonLiteral) {
    platform::WebView& view = open(trusted.url("/portal"));
    ASSERT_TRUE(waitFor([&] { return delegate->actions.size() >= 2; }));
    // The token tok-"9" holds quotes that would end a plainly quoted script string early. Written
    // as a JSON literal it is "tok-\"9\"", and the page reads it back unchanged.
    ASSERT_TRUE(waitForTitle(view, "token:tok-\"9\""));
    EXPECT_EQ(delegate->actions,
              (std::vector<std::string>{handler + " \"vip\"",
                                        "get_token \"" + scheme + "://get_token\""}));
    // The message led to the link page. Reading the token adds no entry, because the recording
    // host's getters do not write to the journal.
    EXPECT_EQ(host->journal, (std::vector<std::string>{"link page vip"}));
    // The SDK link did not navigate.
    EXPECT_EQ(view.url(), trusted.url("/portal"));
    ASSERT_GE(trusted.requestCount(), 1u);
    // The first request is the portal; further ones from the engine do not matter, hence the check
    // for at least one.
    EXPECT_EQ(trusted.requests()[0].headers.at("x-session-token"), "tok-1");
}

TEST_F(WebScreensWebTest, AForeignPageGetsNoTokenAndIsNotHeard) {
    platform::WebView& view = open(foreign.url("/page"));
    // The request count is checked as well because a view that has not begun to load may also
    // report that it is not loading.
    ASSERT_TRUE(waitFor([&] { return foreign.requestCount() >= 1 && !view.isLoading(); }));
    EXPECT_EQ(titleOf(view), "foreign");
    // Give a message and a link time to arrive if they were going to.
    MainLoop::shared().runUntil([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_TRUE(delegate->actions.empty());
    EXPECT_TRUE(host->journal.empty());
    EXPECT_EQ(foreign.requests()[0].headers.count("x-session-token"), 0u);
    EXPECT_EQ(view.url(), foreign.url("/page"));
}

TEST_F(WebScreensWebTest, WindowOpenLoadsInPlace) {
    platform::WebView& view = open(trusted.url("/portal"));
    // Waiting for the token first means the page's own link has been dealt with, so it cannot get
    // in the way of the load of /second.
    ASSERT_TRUE(waitForTitle(view, "token:tok-\"9\""));
    // The trailing 1 makes the script's value a plain number instead of whatever window.open
    // returns.
    view.evaluateJavaScript("window.open('/second', '_blank'); 1");
    ASSERT_TRUE(waitFor([&] { return view.url() == trusted.url("/second") && !view.isLoading(); }));
    EXPECT_EQ(titleOf(view), "second");
}

TEST_F(WebScreensWebTest, ThePublishersUserCentreShowsTheUserItAskedTheBridgeFor) {
    testsupport::PublisherServerProcess server;
    server.start();
    // Replaces the origin set in SetUp, and must come before open() so that the server's page is
    // trusted when it asks for the user.
    host->origins = {server.baseUrl()};
    // The markup in the name shows how the page inserts it: put in as text it reads back whole,
    // whereas put in as HTML textContent would give just Zoe.
    host->user = {{entryText(SDKConfig::shared().strings().jsUserNameKey), "<b>Zoe</b>"}};
    platform::WebView& view = open(server.baseUrl() + "/web/portal");
    std::optional<std::string> shown;
    // The page fills the element after the bridge has answered, so the text is polled. An empty
    // optional differs from the expected text, which gets the loop started.
    for (int attempt = 0; attempt < 100 && shown != "Signed in as <b>Zoe</b>"; ++attempt) {
        MainLoop::shared().runUntil([] { return false; }, std::chrono::milliseconds(100));
        std::optional<std::string> text;
        view.evaluateJavaScript(
            "document.getElementById('user').textContent",
            [&](const platform::ScriptResult& result) {
                // Anything but a string counts as empty text, and the next round asks again.
                text = result.value.is_string() ? result.value.get<std::string>() : "";
            });
        ASSERT_TRUE(waitFor([&] { return text.has_value(); }));
        shown = text;
    }
    EXPECT_EQ(shown, "Signed in as <b>Zoe</b>");
    EXPECT_EQ(delegate->actions.front(), "get_user_info \"" + scheme + "://get_user_info\"");
}

}  // namespace
}  // namespace sdk
