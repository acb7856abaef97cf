#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/runtime/LifetimeGuard.h"
#include "platform/web/WebView.h"

namespace platform {

// A web view without an engine, for tests of the logic above it. It records what it is
// asked to do and lets a test play the page's part: post script messages, navigate,
// report load events and ask for dialogs. Script, function and snapshot completions
// come later on the main loop, as with the engine (run it, e.g. runUntilIdle()).
class FakeWebView final : public WebView {
  public:
    struct HtmlLoad {
        std::string html;
        std::string baseUrl;
    };
    struct FunctionCall {
        std::string name;
        nlohmann::json arguments;
    };
    // What the page answered to a dialog; filled in once the reply is given.
    struct DialogAnswer {
        bool answered = false;
        bool accepted = false;
        std::string text;
    };
    using ScriptResponder = std::function<ScriptResult(const std::string& script)>;
    using FunctionResponder = std::function<ScriptResult(const FunctionCall& call)>;

    explicit FakeWebView(const WebViewSettings& settings = {});
    ~FakeWebView() override;

    // What the view was asked to do.
    const WebViewSettings& settings() const { return settings_; }
    const std::vector<LoadRequest>& loads() const { return loads_; }
    const std::vector<HtmlLoad>& htmlLoads() const { return htmlLoads_; }
    const std::vector<std::string>& evaluatedScripts() const { return evaluatedScripts_; }
    const std::vector<FunctionCall>& functionCalls() const { return functionCalls_; }
    const std::vector<UserScript>& userScripts() const { return userScripts_; }
    std::vector<std::string> messageHandlerNames() const;
    int reloadCount() const { return reloadCount_; }
    int stopCount() const { return stopCount_; }
    int goBackCount() const { return goBackCount_; }
    // The points the page was clicked at.
    const std::vector<std::pair<double, double>>& clicks() const { return clicks_; }
    WebViewDelegate* delegate() const { return delegate_; }

    // The page's side. Without a responder a script or call answers null.
    void setScriptResponder(ScriptResponder responder) { scriptResponder_ = std::move(responder); }
    void setFunctionResponder(FunctionResponder responder) {
        functionResponder_ = std::move(responder);
    }
    void setSnapshot(std::vector<std::uint8_t> png, std::optional<Error> error = std::nullopt);
    // The links and buttons the page answers with.
    void setElements(std::vector<PageElement> elements) { elements_ = std::move(elements); }
    // Delivers a message to the handler of that name now; false when none is registered.
    bool postMessage(const std::string& name, const nlohmann::json& body);
    // Asks the delegate about a navigation and answers its decision.
    NavigationDecision navigate(const NavigationAction& action);
    void requestNewWindow(const NavigationAction& action);
    void startLoading();
    void finishLoading();
    void failLoading(const LoadFailure& failure);
    std::shared_ptr<const DialogAnswer> showDialog(const ScriptDialog& dialog);
    void changeTitle(const std::string& title);
    void changeUrl(const std::string& url);
    void setCanGoBack(bool canGoBack) { canGoBack_ = canGoBack; }

    void setDelegate(WebViewDelegate* delegate) override { delegate_ = delegate; }
    void load(const LoadRequest& request) override;
    void loadHtml(const std::string& html, const std::string& baseUrl) override;
    void reload() override { ++reloadCount_; }
    void stopLoading() override;
    bool canGoBack() const override { return canGoBack_; }
    void goBack() override { ++goBackCount_; }
    bool isLoading() const override { return loading_; }
    double estimatedProgress() const override { return progress_; }
    std::string url() const override { return url_; }
    std::string title() const override { return title_; }
    void evaluateJavaScript(const std::string& script, ScriptCompletion completion) override;
    void callFunction(const std::string& functionName, const nlohmann::json& arguments,
                      ScriptCompletion completion) override;
    void addScriptMessageHandler(const std::string& name, ScriptMessageHandler handler) override;
    void removeScriptMessageHandler(const std::string& name) override;
    void addUserScript(const UserScript& script) override { userScripts_.push_back(script); }
    void removeAllUserScripts() override { userScripts_.clear(); }
    void snapshot(SnapshotCompletion completion) override;
    void setFrame(const WebViewFrame& frame) override { frame_ = frame; }
    WebViewFrame frame() const override { return frame_; }
    void setHidden(bool hidden) override { hidden_ = hidden; }
    bool isHidden() const override { return hidden_; }
    void drawContents(cairo_t*) override {}
    void click(double x, double y) override { clicks_.push_back({x, y}); }
    void readElements(ElementsCompletion completion) override;
    GtkWidget* nativeWidget() override { return nullptr; }

  private:
    void later(std::function<void()> task);

    WebViewSettings settings_;
    WebViewDelegate* delegate_ = nullptr;
    std::vector<LoadRequest> loads_;
    std::vector<HtmlLoad> htmlLoads_;
    std::vector<std::string> evaluatedScripts_;
    std::vector<FunctionCall> functionCalls_;
    std::vector<UserScript> userScripts_;
    std::map<std::string, ScriptMessageHandler> handlers_;
    ScriptResponder scriptResponder_;
    FunctionResponder functionResponder_;
    std::vector<std::uint8_t> snapshotPng_;
    std::optional<Error> snapshotError_;
    int reloadCount_ = 0;
    int stopCount_ = 0;
    int goBackCount_ = 0;
    std::vector<std::pair<double, double>> clicks_;
    std::vector<PageElement> elements_;
    bool canGoBack_ = false;
    bool loading_ = false;
    double progress_ = 0;
    std::string url_;
    std::string title_;
    WebViewFrame frame_;
    bool hidden_ = false;
    platform::LifetimeGuard lifetime_;
};

}  // namespace platform
