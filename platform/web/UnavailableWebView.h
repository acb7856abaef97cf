#pragma once

#include "platform/runtime/Error.h"
#include "platform/runtime/LifetimeGuard.h"
#include "platform/web/WebView.h"

namespace platform {

// Stands in for an engine view when none can be made, so a screen built around a view still
// works and can tell the player: every load fails before anything shows (provisionally) with
// the reason the engine is unavailable, scripts and snapshots fail with it, and there is no
// widget to place. Failures come later on the main loop, as an engine's would.
class UnavailableWebView final : public WebView {
  public:
    explicit UnavailableWebView(Error reason);

    const Error& reason() const { return reason_; }

    void setDelegate(WebViewDelegate* delegate) override { delegate_ = delegate; }
    void load(const LoadRequest& request) override;
    void loadHtml(const std::string& html, const std::string& baseUrl) override;
    void reload() override {}
    void stopLoading() override {}
    bool canGoBack() const override { return false; }
    void goBack() override {}
    bool isLoading() const override { return false; }
    double estimatedProgress() const override { return 0; }
    std::string url() const override { return {}; }
    std::string title() const override { return {}; }
    void evaluateJavaScript(const std::string& script, ScriptCompletion completion) override;
    void callFunction(const std::string& functionName, const nlohmann::json& arguments,
                      ScriptCompletion completion) override;
    void addScriptMessageHandler(const std::string&, ScriptMessageHandler) override {}
    void removeScriptMessageHandler(const std::string&) override {}
    void addUserScript(const UserScript&) override {}
    void removeAllUserScripts() override {}
    void snapshot(SnapshotCompletion completion) override;
    void setFrame(const WebViewFrame& frame) override { frame_ = frame; }
    WebViewFrame frame() const override { return frame_; }
    void setHidden(bool hidden) override { hidden_ = hidden; }
    bool isHidden() const override { return hidden_; }
    GtkWidget* nativeWidget() override { return nullptr; }
    // There is no page: nothing to draw, click or find.
    void drawContents(cairo_t*) override {}
    void click(double, double) override {}
    void readElements(ElementsCompletion completion) override;

  private:
    void failLoad(const std::string& url);
    void failScript(ScriptCompletion completion);

    Error reason_;
    WebViewDelegate* delegate_ = nullptr;
    WebViewFrame frame_;
    bool hidden_ = false;
    LifetimeGuard guard_;
};

}  // namespace platform
