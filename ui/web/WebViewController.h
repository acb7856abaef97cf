#pragma once

#include <memory>
#include <string>

#include "platform/runtime/LifetimeGuard.h"
#include "platform/web/WebViewDelegate.h"
#include "ui/BasePanelViewController.h"
#include "ui/web/WebViewHost.h"

namespace sdk {

// A screen that shows one web page and turns the page's requests into bridge actions for its
// delegate: links of the SDK's scheme (which never navigate) and messages to the two configured
// script handlers. Only a page whose origin is trusted (TrustedPages) gets the session token
// with its load and is heard by the bridge; any other page's messages and SDK links are logged
// and dropped. Other navigation is allowed.
class WebViewController : public BasePanelViewController, public platform::WebViewDelegate {
  public:
    WebViewController();
    ~WebViewController() override;

    const std::string& urlString() const { return urlString_; }
    // Loads the page.
    void setUrlString(const std::string& url);
    // Null before the view loads.
    platform::WebView* webView() const;
    // The web view when a web screen still shows it, else null: for answers that come late.
    static platform::WebView* openWebView(const platform::WebView* webView);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // A link of the SDK's scheme that the page sent.
    virtual void handleSchemeURL(const std::string& url);

    platform::NavigationDecision decideNavigation(
        platform::WebView& view, const platform::NavigationAction& action) override;
    void didRequestNewWindow(platform::WebView& view,
                             const platform::NavigationAction& action) override;
    void didFinishLoading(platform::WebView& view) override;
    void didFailLoading(platform::WebView& view, const platform::LoadFailure& failure) override;
    void runScriptDialog(platform::WebView& view, const platform::ScriptDialog& dialog,
                         platform::ScriptDialogReply reply) override;

  protected:
    WebViewHost* webViewHost() const { return host_.get(); }
    // Wraps a late callback so it does nothing once the screen is gone.
    const platform::LifetimeGuard& lifetime() const { return guard_; }

  private:
    void load(const std::string& url);
    void receiveMessage(const platform::ScriptMessage& message);
    // The page's own address is trusted; logs what it drops.
    bool pageIsTrusted(const std::string& what) const;
    void sendToDelegate(const std::string& action, const nlohmann::json& parameters);

    std::string urlString_;
    std::shared_ptr<WebViewHost> host_;
    platform::LifetimeGuard guard_;
};

}  // namespace sdk
