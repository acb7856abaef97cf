#include "ui/web/WebViewController.h"

#include <chrono>
#include <set>

#include <nlohmann/json.hpp>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/encoding/UrlParts.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/web/WebViewFactory.h"
#include "ui/AlertView.h"
#include "ui/LoadingHUD.h"
#include "ui/ThemeFactory.h"
#include "ui/web/TrustedPages.h"
#include "ui/web/WebEngineNotice.h"

namespace sdk {
namespace {

constexpr double kMinimumFontSize = 18;

// The web views of the screens that exist. Never destroyed: screens held by other singletons
// (the UI manager's windows) may go away after it when the process ends, and each one erases
// its view from here.
std::set<platform::WebView*>& openWebViews() {
    static auto* views = new std::set<platform::WebView*>;
    return *views;
}
constexpr std::chrono::seconds kLoadTimeout{15};

// Whether the URL's scheme begins with the SDK's own prefix.
bool hasSDKScheme(const std::string& url) {
    const std::string prefix = entryText(SDKConfig::shared().strings().sdkSchemePrefix);
    const auto parts = UrlParts::parse(url);
    std::string lowerPrefix = prefix;
    for (char& c : lowerPrefix) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return parts && !lowerPrefix.empty() && parts->scheme.rfind(lowerPrefix, 0) == 0;
}

}  // namespace

WebViewController::WebViewController() = default;

WebViewController::~WebViewController() {
    if (host_) {
        platform::WebView& view = host_->webView();
        openWebViews().erase(&view);
        view.setDelegate(nullptr);
        view.removeAllUserScripts();
        const UIStyleConfig& style = ThemeFactory::style();
        view.removeScriptMessageHandler(entryText(style.secondaryScriptHandlerName));
        view.removeScriptMessageHandler(entryText(style.primaryScriptHandlerName));
    }
}

platform::WebView* WebViewController::webView() const {
    return host_ ? &host_->webView() : nullptr;
}

platform::WebView* WebViewController::openWebView(const platform::WebView* webView) {
    const auto it = openWebViews().find(const_cast<platform::WebView*>(webView));
    return it == openWebViews().end() ? nullptr : *it;
}

void WebViewController::viewDidLoad() {
    BasePanelViewController::viewDidLoad();
    closeButton().setHidden(true);
    backButton().setHidden(true);
    const UIStyleConfig& style = ThemeFactory::style();

    platform::WebViewSettings settings;
    settings.javaScriptEnabled = true;
    settings.javaScriptCanOpenWindows = true;
    settings.minimumFontSize = static_cast<int>(kMinimumFontSize);
    host_ = std::make_shared<WebViewHost>(platform::WebViewFactory::shared().make(settings));
    host_->setBackgroundColor(platform::ui::Color::clear());
    host_->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
    platform::WebView& web = host_->webView();
    web.addUserScript({entryText(style.injectedUserScript), true});
    web.setDelegate(this);
    openWebViews().insert(&web);
    view()->addSubview(host_);
    // The handlers belong to the web view; the guard drops a message that outlives the screen.
    const auto handler =
        guard_.guard([this](const platform::ScriptMessage& message) { receiveMessage(message); });
    web.addScriptMessageHandler(entryText(style.secondaryScriptHandlerName), handler);
    web.addScriptMessageHandler(entryText(style.primaryScriptHandlerName), handler);
    if (!urlString_.empty()) {
        load(urlString_);
    }
}

void WebViewController::viewDidAppear(bool animated) {
    BasePanelViewController::viewDidAppear(animated);
    // The page takes its place and size now, not at whatever next draws the screen: headless,
    // nothing may draw it before a tap needs its links where they show.
    host_->layoutIfNeeded();
}

void WebViewController::setUrlString(const std::string& url) {
    urlString_ = url;
    if (host_) {
        load(url);
    }
}

void WebViewController::load(const std::string& url) {
    const UIStyleConfig& style = ThemeFactory::style();
    platform::LoadRequest request;
    request.url = url;
    request.ignoreCache = true;
    request.timeout = kLoadTimeout;
    const auto token = ThemeFactory::currentToken();
    // The session token goes only to the SDK's own pages.
    if (token && !token->empty() && TrustedPages::isTrusted(url)) {
        request.headers.emplace_back(entryText(style.tokenHeaderName), *token);
    }
    if (auto error = request.validationError(); error && !request.headers.empty()) {
        request.headers.clear();
        error = request.validationError();
    }
    if (auto error = request.validationError()) {
        SDK_LOG(LogLevels::kError, style.webPageLoadRefusedLogText, url, error->message);
        return;
    }
    host_->webView().load(request);
}

void WebViewController::handleSchemeURL(const std::string& url) {
    const auto parts = UrlParts::parse(url);
    sendToDelegate(parts ? parts->host : "", url);
}

bool WebViewController::pageIsTrusted(const std::string& what) const {
    const std::string page = host_ ? host_->webView().url() : "";
    if (TrustedPages::isTrusted(page)) {
        return true;
    }
    SDK_LOG(LogLevels::kInfo, ThemeFactory::style().untrustedPageLogText, page, what);
    return false;
}

void WebViewController::sendToDelegate(const std::string& action,
                                       const nlohmann::json& parameters) {
    auto delegate = delegateFor(PanelScreenDelegate::Operation::handleWebViewAction);
    if (delegate && host_) {
        delegate->handleWebViewAction(host_->webView(), action, parameters);
    }
}

void WebViewController::receiveMessage(const platform::ScriptMessage& message) {
    if (pageIsTrusted(message.name)) {
        sendToDelegate(message.name, message.body);
    }
}

platform::NavigationDecision WebViewController::decideNavigation(
    platform::WebView&, const platform::NavigationAction& action) {
    if (!hasSDKScheme(action.url)) {
        return platform::NavigationDecision::allow;
    }
    if (pageIsTrusted(action.url)) {
        handleSchemeURL(action.url);
    }
    return platform::NavigationDecision::cancel;
}

void WebViewController::didRequestNewWindow(platform::WebView&,
                                            const platform::NavigationAction& action) {
    // Never a second web view: the page loads in place (an SDK link still goes to the bridge).
    if (decideNavigation(host_->webView(), action) == platform::NavigationDecision::allow) {
        load(action.url);
    }
}

void WebViewController::didFinishLoading(platform::WebView& web) {
    const UIStyleConfig& style = ThemeFactory::style();
    for (const auto* script :
         {&style.pageLoadScript1, &style.pageLoadScript2, &style.pageLoadScript3}) {
        web.evaluateJavaScript(entryText(*script));
    }
    host_->refreshElements();
    LoadingHUD::hideInView(view());
}

void WebViewController::didFailLoading(platform::WebView&, const platform::LoadFailure& failure) {
    WebEngineNotice::showIfUnavailable(failure);
}

void WebViewController::runScriptDialog(platform::WebView&, const platform::ScriptDialog& dialog,
                                        platform::ScriptDialogReply reply) {
    switch (dialog.type) {
        case platform::ScriptDialogType::alert:
            AlertView::showWithTitle("", dialog.message, [reply](int) mutable { reply.accept(); });
            return;
        case platform::ScriptDialogType::confirm:
            reply.accept();
            return;
        case platform::ScriptDialogType::prompt:
            reply.accept(entryText(ThemeFactory::style().jsPromptDefaultText));
            return;
    }
}

}  // namespace sdk
