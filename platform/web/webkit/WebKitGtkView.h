#pragma once

#include <memory>

#include "platform/web/WebView.h"

namespace platform {

// A web view on WebKitGTK. Until a window backend moves nativeWidget() into a window it
// lives in an offscreen window, so it loads, runs scripts and renders without being shown.
// Its background is transparent, so a page without one shows what is drawn beneath it.
class WebKitGtkView final : public WebView {
  public:
    // Starts GTK if needed; throws std::runtime_error when there is no display.
    explicit WebKitGtkView(const WebViewSettings& settings = {});
    ~WebKitGtkView() override;
    WebKitGtkView(const WebKitGtkView&) = delete;
    WebKitGtkView& operator=(const WebKitGtkView&) = delete;

    void setDelegate(WebViewDelegate* delegate) override;
    void load(const LoadRequest& request) override;
    void loadHtml(const std::string& html, const std::string& baseUrl) override;
    void reload() override;
    void stopLoading() override;
    bool canGoBack() const override;
    void goBack() override;
    bool isLoading() const override;
    double estimatedProgress() const override;
    std::string url() const override;
    std::string title() const override;
    void evaluateJavaScript(const std::string& script, ScriptCompletion completion) override;
    void callFunction(const std::string& functionName, const nlohmann::json& arguments,
                      ScriptCompletion completion) override;
    void addScriptMessageHandler(const std::string& name, ScriptMessageHandler handler) override;
    void removeScriptMessageHandler(const std::string& name) override;
    void addUserScript(const UserScript& script) override;
    void removeAllUserScripts() override;
    void snapshot(SnapshotCompletion completion) override;
    void setFrame(const WebViewFrame& frame) override;
    WebViewFrame frame() const override;
    void setHidden(bool hidden) override;
    bool isHidden() const override;
    GtkWidget* nativeWidget() override;
    void drawContents(cairo_t* cr) override;
    void click(double x, double y) override;
    void readElements(ElementsCompletion completion) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
