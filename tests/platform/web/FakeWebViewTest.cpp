/*
 * Pins down how FakeWebView stands in for a web engine in other tests. Calls made on the view are
 * recorded for later inspection, and engine events are set off by hand through calls such as
 * navigate and startLoading, which reach the delegate at once. Script results and load failures
 * wait for the main loop, so those tests check that nothing has arrived, run the loop until idle,
 * and check again. The last test covers the factory that supplies views.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/runtime/MainLoop.h"
#include "platform/web/FakeWebView.h"
#include "platform/web/WebViewError.h"
#include "platform/web/WebViewFactory.h"

using platform::FakeWebView;
using platform::LoadFailure;
using platform::LoadRequest;
using platform::MainLoop;
using platform::NavigationAction;
using platform::NavigationDecision;
using platform::ScriptDialog;
using platform::ScriptDialogReply;
using platform::ScriptDialogType;
using platform::ScriptResult;
using platform::WebView;

namespace {

NavigationAction navigationTo(const std::string& url) {
    NavigationAction action;
    action.url = url;
    return action;
}

// Notes what the view reports. Start, finish and title share one list so that a test can check
// their order; the other reports have lists of their own.
class RecordingDelegate : public platform::WebViewDelegate {
  public:
    NavigationDecision decideNavigation(WebView&, const NavigationAction& action) override {
        navigations.push_back(action.url);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: an address beginning with sdk is cancelled and others are allowed.
        return action.url.rfind("sdk", 0) == 0 ? NavigationDecision::cancel
                                               : NavigationDecision::allow;
    }
    void didRequestNewWindow(WebView&, const NavigationAction& action) override {
        newWindows.push_back(action.url);
    }
    void didStartLoading(WebView&) override { events.push_back("start"); }
    void didFinishLoading(WebView&) override { events.push_back("finish"); }
    void didFailLoading(WebView&, const LoadFailure& failure) override {
        failures.push_back(failure);
    }
    void runScriptDialog(WebView&, const ScriptDialog&, ScriptDialogReply reply) override {
        // Keeping a copy leaves the dialog open until the test answers it. A reply whose last copy
        // goes away unanswered counts as dismissed.
        replies.push_back(reply);
    }
    void didChangeTitle(WebView&, const std::string& title) override {
        events.push_back("title:" + title);
    }

    std::vector<std::string> navigations;
    std::vector<std::string> newWindows;
    std::vector<std::string> events;
    std::vector<LoadFailure> failures;
    std::vector<ScriptDialogReply> replies;
};

class FakeWebViewTest : public ::testing::Test {
  protected:
    void SetUp() override { view.setDelegate(&delegate); }

    // Declared before the view, so it is destroyed after it and the pointer given in SetUp stays
    // valid for the view's whole life.
    RecordingDelegate delegate;
    FakeWebView view;
};

TEST_F(FakeWebViewTest, RecordsLoadsScriptsAndCalls) {
    LoadRequest request;
    request.url = "https://example.test/page";
    request.headers = {{"X-Token", "abc"}};
    view.load(request);
    // HTML given directly goes into a list of its own, so loads() still holds one entry.
    view.loadHtml("<p>hi</p>", "https://example.test/");
    view.addUserScript({"init();"});
    // An empty completion is accepted, and the call is still recorded.
    view.evaluateJavaScript("document.title", {});
    view.callFunction("bridge.receive", nlohmann::json::array({1, "two"}), {});

    ASSERT_EQ(view.loads().size(), 1u);
    EXPECT_EQ(view.loads()[0].headers, request.headers);
    ASSERT_EQ(view.htmlLoads().size(), 1u);
    EXPECT_EQ(view.htmlLoads()[0].baseUrl, "https://example.test/");
    EXPECT_EQ(view.evaluatedScripts(), std::vector<std::string>{"document.title"});
    ASSERT_EQ(view.functionCalls().size(), 1u);
    EXPECT_EQ(view.functionCalls()[0].name, "bridge.receive");
    EXPECT_EQ(view.functionCalls()[0].arguments, nlohmann::json::array({1, "two"}));
    ASSERT_EQ(view.userScripts().size(), 1u);
    view.removeAllUserScripts();
    EXPECT_TRUE(view.userScripts().empty());
}

TEST_F(FakeWebViewTest, CompletionsArriveLaterOnMainLoop) {
    // Plays the page's part for function calls: the argument 21 comes back as 42. It reads the
    // first argument, so a call that reaches it must have one.
    view.setFunctionResponder([](const FakeWebView::FunctionCall& call) {
        return ScriptResult{call.arguments[0].get<int>() * 2, std::nullopt};
    });
    std::optional<ScriptResult> doubled;
    std::optional<ScriptResult> refused;
    view.callFunction("twice", nlohmann::json::array({21}),
                      [&](const ScriptResult& r) { doubled = r; });
    // The name is not a plain dotted path, so the call is refused and never recorded, which is why
    // functionCalls() holds one entry at the end. The error still comes through the completion, as
    // a result does.
    view.callFunction("alert(1);x", nlohmann::json::array(),
                      [&](const ScriptResult& r) { refused = r; });
    // Nothing may arrive from inside the call itself; callers can rely on their own code finishing
    // first.
    EXPECT_FALSE(doubled.has_value());
    MainLoop::shared().runUntilIdle();
    ASSERT_TRUE(doubled.has_value());
    EXPECT_EQ(doubled->value, 42);
    ASSERT_TRUE(refused.has_value());
    ASSERT_FALSE(refused->ok());
    EXPECT_EQ(refused->error->code, platform::WebViewError::invalidFunctionName);
    EXPECT_EQ(view.functionCalls().size(), 1u);
}

TEST_F(FakeWebViewTest, NoCompletionAfterViewIsGone) {
    bool called = false;
    {
        // The view is destroyed with a script and a snapshot still pending. Running the loop
        // afterwards would deliver them if the view's end had not cancelled them.
        FakeWebView shortLived;
        shortLived.evaluateJavaScript("1", [&](const ScriptResult&) { called = true; });
        shortLived.snapshot(
            [&](std::vector<std::uint8_t>, std::optional<platform::Error>) { called = true; });
    }
    MainLoop::shared().runUntilIdle();
    EXPECT_FALSE(called);
}

TEST_F(FakeWebViewTest, PostsMessagesOnlyToRegisteredHandlers) {
    std::vector<platform::ScriptMessage> received;
    view.addScriptMessageHandler("pay",
                                 [&](const platform::ScriptMessage& m) { received.push_back(m); });
    // The return value tells whether a handler took the message. A name never registered and a
    // name since removed both give false, and neither adds to the received list.
    EXPECT_TRUE(view.postMessage("pay", {{"amount", 6}}));
    EXPECT_FALSE(view.postMessage("close", "x"));
    view.removeScriptMessageHandler("pay");
    EXPECT_FALSE(view.postMessage("pay", 1));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].name, "pay");
    EXPECT_EQ(received[0].body, (nlohmann::json{{"amount", 6}}));
}

TEST_F(FakeWebViewTest, DrivesDelegateLikeAnEngine) {
    // The delegate's decision comes back as the return value, and the address is noted whether or
    // not it is allowed.
    EXPECT_EQ(view.navigate(navigationTo("sdkaction://close")), NavigationDecision::cancel);
    EXPECT_EQ(view.navigate(navigationTo("https://example.test/")), NavigationDecision::allow);
    view.requestNewWindow(navigationTo("https://example.test/popup"));
    view.startLoading();
    EXPECT_TRUE(view.isLoading());
    view.changeTitle("Shop");
    view.finishLoading();
    EXPECT_DOUBLE_EQ(view.estimatedProgress(), 1.0);
    EXPECT_EQ(delegate.navigations,
              (std::vector<std::string>{"sdkaction://close", "https://example.test/"}));
    EXPECT_EQ(delegate.newWindows, std::vector<std::string>{"https://example.test/popup"});
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"start", "title:Shop", "finish"}));
}

TEST_F(FakeWebViewTest, DialogAnswerMayComeLater) {
    // The returned answer is filled in when the delegate's reply is used, so it can be watched
    // before and after.
    auto answer = view.showDialog({ScriptDialogType::prompt, "name?", "guest"});
    EXPECT_FALSE(answer->answered);
    ASSERT_EQ(delegate.replies.size(), 1u);
    delegate.replies[0].accept("Zoe");
    EXPECT_TRUE(answer->answered);
    EXPECT_TRUE(answer->accepted);
    EXPECT_EQ(answer->text, "Zoe");

    // Without a delegate the page is not left waiting.
    view.setDelegate(nullptr);
    // With nobody to ask, the dialog is dismissed before showDialog returns.
    auto dismissed = view.showDialog({ScriptDialogType::confirm, "sure?", ""});
    EXPECT_TRUE(dismissed->answered);
    EXPECT_FALSE(dismissed->accepted);
}

TEST_F(FakeWebViewTest, InvalidRequestFailsWithoutLoading) {
    LoadRequest request;
    request.url = "https://example.test/";
    // A line break in a value could start a second header, so the whole request is refused and
    // does not reach loads().
    request.headers = {{"X-Token", "a\r\nX-Admin: 1"}};
    view.load(request);
    EXPECT_TRUE(view.loads().empty());
    // The refusal is not reported from inside load(); it waits for the main loop.
    EXPECT_TRUE(delegate.failures.empty());
    MainLoop::shared().runUntilIdle();
    ASSERT_EQ(delegate.failures.size(), 1u);
    EXPECT_EQ(delegate.failures[0].error.code, platform::WebViewError::invalidRequest);
    // Provisional, since the load failed before any page began.
    EXPECT_TRUE(delegate.failures[0].provisional);
}

TEST(WebViewFactoryTest, InstalledMakerSuppliesViews) {
    FakeWebView* made = nullptr;
    platform::WebViewFactory::shared().setMaker([&](const platform::WebViewSettings& settings) {
        auto view = std::make_unique<FakeWebView>(settings);
        // The raw pointer only observes the view. Ownership moves out to the caller of make(), so
        // made is valid as long as that view lives.
        made = view.get();
        return view;
    });
    platform::WebViewSettings settings;
    settings.minimumFontSize = 18;
    std::unique_ptr<WebView> view = platform::WebViewFactory::shared().make(settings);
    // The factory is shared by the whole process and this maker refers to a local variable. It is
    // removed before the first ASSERT, which could leave the test early and keep the maker
    // installed.
    platform::WebViewFactory::shared().setMaker(nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(view.get(), made);
    EXPECT_EQ(made->settings().minimumFontSize, 18);
    EXPECT_EQ(view->nativeWidget(), nullptr);
}

}  // namespace
