#include "ui/web/WebBridgeActionHandler.h"

#include <array>
#include <utility>

#include "core/interfaces/ScreenPresenter.h"
#include "core/interfaces/WebBridgeHost.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/ConfigFormat.h"
#include "foundation/config/EmptyValue.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/encoding/UrlEncoding.h"
#include "foundation/encoding/UrlParts.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/device/PhotoLibrary.h"
#include "platform/runtime/BoundedJson.h"
#include "platform/web/WebView.h"
#include "ui/AlertView.h"
#include "ui/ThemeFactory.h"
#include "ui/Toast.h"
#include "ui/web/PageCallback.h"
#include "ui/web/WebViewController.h"

namespace sdk {
namespace {

using Action = WebBridgeActionHandler::Action;
using Query = std::map<std::string, std::string>;

// The link's query when the parameters are a link with one; nothing for other parameters.
std::optional<UrlParts> linkParameter(const nlohmann::json& parameters) {
    if (!parameters.is_string()) {
        return std::nullopt;
    }
    return UrlParts::parse(parameters.get_ref<const std::string&>());
}

std::string valueAt(const Query& query, const std::optional<std::string>& key) {
    const auto it = query.find(entryText(key));
    return it == query.end() ? "" : it->second;
}

// Pages open only at web addresses: a "javascript:" or "file:" address would run or read in
// the SDK's web view.
bool isWebAddress(const std::string& url) {
    const auto parts = UrlParts::parse(url);
    return parts && (parts->scheme == "http" || parts->scheme == "https") && !parts->host.empty();
}

const CoreStringTable& strings() {
    return SDKConfig::shared().strings();
}

const DialogTexts& dialogs() {
    return SDKConfig::shared().dialogTexts();
}

std::weak_ptr<PanelScreenDelegate> screenDelegate(const WebBridgeHost& host) {
    return host.screenDelegate();
}

void showScreen(WebBridgeHost& host, ScreenType type, ScreenParameter parameter) {
    if (auto screens = ScreenPresenter::installed()) {
        screens->showScreen(type, std::move(parameter), screenDelegate(host));
    }
}

// A screen's parameter that reloads the asking page after the screen's work, while a web screen
// still shows that page; without a page, the value alone.
ScreenParameter fromPage(platform::WebView* webView, nlohmann::json value) {
    if (!webView) {
        return value.is_null() ? ScreenParameter{} : ScreenParameter{std::move(value)};
    }
    return FromWebPage{std::move(value), [page = static_cast<const platform::WebView*>(webView)] {
                           if (platform::WebView* open = WebViewController::openWebView(page)) {
                               open->reload();
                           }
                       }};
}

void closeTopScreen() {
    if (auto screens = ScreenPresenter::installed()) {
        screens->closeTopScreen();
    }
}

void closeAllScreens() {
    if (auto screens = ScreenPresenter::installed()) {
        screens->closeAllScreens();
    }
}

void answerPage(platform::WebView& webView, const std::optional<std::string>& format,
                const nlohmann::json& value) {
    webView.evaluateJavaScript(PageCallback::script(format, value), [](const auto&) {});
}

void showAlert(const std::string& message) {
    AlertView::showWithTitle(entryText(dialogs().alertTitle), message, {});
}

// Two buttons, OK first; `confirmed` runs for OK only.
void confirm(std::function<void()> confirmed) {
    const DialogTexts& texts = dialogs();
    AlertView::showWithTitle(entryText(texts.alertTitle),
                             entryText(texts.deleteAccountAlertMessage),
                             {entryText(texts.okButtonTitle), entryText(texts.cancelButtonTitle)},
                             [confirmed = std::move(confirmed)](int index) {
                                 if (index == 0) {
                                     confirmed();
                                 }
                             });
}

void requestAccountDeletion(const std::shared_ptr<WebBridgeHost>& host) {
    host->requestAccountDeletion([weakHost = std::weak_ptr<WebBridgeHost>(host)](
                                     const std::optional<platform::Error>& error) {
        if (error) {
            showAlert(ConfigFormat::format(entryText(strings().errorMessageFormat),
                                           {error->message, error->code}));
            return;
        }
        if (auto host = weakHost.lock()) {
            host->logout();
        }
        Toast::showBottom(entryText(dialogs().accountDeletedToast));
    });
}

void sendUserInfo(WebBridgeHost& host, platform::WebView& webView) {
    nlohmann::json info = host.commonParameters();
    if (!info.is_object()) {
        info = nlohmann::json::object();
    }
    info[entryText(strings().jsUserInfoKey)] = host.userValues();
    answerPage(webView, strings().jsUserInfoCallbackFormat, info);
}

void saveScreenshot(platform::WebView& webView) {
    const platform::WebView* page = &webView;
    webView.snapshot([page](std::vector<std::uint8_t> png, std::optional<platform::Error> error) {
        const auto answer = [page](bool saved) {
            // The page may have closed while the picture was saved.
            if (auto* open = WebViewController::openWebView(page)) {
                answerPage(*open, strings().jsSaveImageCallbackFormat, saved ? 1 : 0);
            }
        };
        if (error || png.empty()) {
            answer(false);
            return;
        }
        platform::PhotoLibrary::shared().savePng(
            std::string(png.begin(), png.end()),
            [answer](const platform::PhotoLibrary::SaveResult& result) { answer(!result.error); });
    });
}

void openWebPage(WebBridgeHost& host, const UrlParts& link) {
    closeAllScreens();
    // Everything after the query's first four characters ("url="), escapes left as they are.
    const std::string page =
        link.query.size() > 4 ? link.query.substr(4) : entryText(host.portalURL());
    if (!isWebAddress(page)) {
        SDK_LOG(LogLevels::kInfo, strings().linkNotOpenedLogText, page);
        return;
    }
    showScreen(host, ScreenType::fullScreenWeb, page);
}

void openPage(WebBridgeHost& host, const Query& query) {
    if (valueAt(query, strings().openModeKey) != entryText(strings().openModePopup)) {
        closeTopScreen();
        return;
    }
    nlohmann::json options = nlohmann::json::object();
    for (const auto& [key, value] : query) {
        options[key] = value;
    }
    const std::string url = valueAt(query, ThemeFactory::style().webPageURLKey);
    if (!isWebAddress(url)) {
        SDK_LOG(LogLevels::kInfo, strings().linkNotOpenedLogText, url);
        return;
    }
    showScreen(host, ScreenType::webPage, options);
}

void bindFacebook(WebBridgeHost& host) {
    host.bindFacebook([](bool, const std::optional<std::string>& message) {
        if (message && !isEmptyText(*message)) {
            showAlert(*message);
        } else {
            Toast::showBottom(entryText(dialogs().facebookBoundToast));
        }
    });
}

// The configured name of each action, in the order they are tried.
std::array<std::pair<const std::optional<std::string>*, Action>, 22> actionNames(
    const CoreStringTable& s) {
    return {{
        {&s.jsActionChangePassword, Action::changePassword},
        {&s.jsActionBindPhone, Action::bindPhone},
        {&s.jsActionDeleteAccount, Action::deleteAccount},
        {&s.jsActionLogout, Action::logout},
        {&s.jsActionOpenLink, Action::openLink},
        {&s.jsActionOpenWebPage, Action::openWebPage},
        {&s.jsActionCloseAll, Action::closeAll},
        {&s.jsActionCleanPendingPurchases, Action::cleanPendingPurchases},
        {&s.jsActionGetUserInfo, Action::getUserInfo},
        {&s.jsActionRequestAccountDeletion, Action::requestAccountDeletion},
        {&s.jsActionGetPortalURL, Action::getPortalURL},
        {&s.jsActionGetToken, Action::getToken},
        {&s.jsActionOpenPage, Action::openPage},
        {&s.jsActionSaveScreenshot, Action::saveScreenshot},
        {&s.jsActionClose, Action::close},
        {&s.jsActionDismiss, Action::dismiss},
        {&s.jsActionShowLinkPage, Action::showLinkPage},
        {&s.jsActionPay, Action::pay},
        {&s.jsActionFacebookShare, Action::facebookShare},
        {&s.jsActionOpenFacebookPage, Action::openFacebookPage},
        {&s.jsActionBindFacebook, Action::bindFacebook},
        {&s.jsActionFacebookFriendFinder, Action::facebookFriendFinder},
    }};
}

}  // namespace

std::optional<Action> WebBridgeActionHandler::actionNamed(const std::string& name,
                                                          const CoreStringTable& names) {
    if (isEmptyText(name)) {
        return std::nullopt;
    }
    for (const auto& [entry, action] : actionNames(names)) {
        if (*entry && **entry == name) {
            return action;
        }
    }
    return std::nullopt;
}

bool WebBridgeActionHandler::mayRunFromOutside(Action action) {
    switch (action) {
        case Action::deleteAccount:
        // Its link could be one of the SDK's own, which would then run with the SDK's rights.
        case Action::openLink:
        case Action::cleanPendingPurchases:
        case Action::getUserInfo:
        case Action::requestAccountDeletion:
        case Action::getToken:
        case Action::pay:
            return false;
        default:
            return true;
    }
}

void WebBridgeActionHandler::handle(platform::WebView* webView, const std::string& action,
                                    const nlohmann::json& parameters, WebBridgeSource source) {
    SDK_LOG(LogLevels::kDebug, strings().webBridgeActionLogText, action);
    const auto chosen = actionNamed(action, strings());
    if (!chosen) {
        return;
    }
    if (source == WebBridgeSource::outside && !mayRunFromOutside(*chosen)) {
        SDK_LOG(LogLevels::kInfo, strings().outsideBridgeActionLogText, action);
        return;
    }
    if (parameters.is_string() &&
        parameters.get_ref<const std::string&>().size() > kMaximumParameterBytes) {
        SDK_LOG(LogLevels::kInfo, strings().linkNotOpenedLogText, action);
        return;
    }
    try {
        run(*chosen, webView, parameters);
    } catch (const std::exception& error) {
        SDK_LOG(LogLevels::kError, strings().linkNotOpenedLogText, error.what());
    }
}

void WebBridgeActionHandler::run(Action action, platform::WebView* webView,
                                 const nlohmann::json& parameters) {
    const auto host = WebBridgeHost::installed();
    if (!host) {
        return;
    }
    const auto link = linkParameter(parameters);
    // Read from the whole link: a bare query holding "://" would pass for a URL without one.
    const Query query = link && link->hasQuery
                            ? UrlEncoding::queryParameters(parameters.get_ref<const std::string&>())
                            : Query();
    switch (action) {
        case Action::changePassword:
            showScreen(*host, ScreenType::changePassword, fromPage(webView, nullptr));
            return;
        case Action::bindPhone:
            showScreen(*host, ScreenType::bindPhone,
                       fromPage(webView, nlohmann::json::array({false, ""})));
            return;
        case Action::deleteAccount:
            confirm([weakHost = std::weak_ptr<WebBridgeHost>(host)] {
                if (auto host = weakHost.lock()) {
                    host->logout();
                }
            });
            return;
        case Action::logout:
            host->logout();
            return;
        case Action::openLink:
            if (!query.empty()) {
                host->openLink(valueAt(query, strings().urlKey));
            }
            return;
        case Action::openWebPage:
            if (link) {
                openWebPage(*host, *link);
            }
            return;
        case Action::closeAll:
            closeAllScreens();
            return;
        case Action::cleanPendingPurchases:
            host->clearPendingPurchasesAndLogout();
            return;
        case Action::getUserInfo:
            if (webView) {
                sendUserInfo(*host, *webView);
            }
            return;
        case Action::requestAccountDeletion:
            // The server call deletes the account for good: the player confirms it first.
            confirm([weakHost = std::weak_ptr<WebBridgeHost>(host)] {
                if (auto host = weakHost.lock()) {
                    sdk::requestAccountDeletion(host);
                }
            });
            return;
        case Action::getPortalURL:
            if (webView) {
                answerPage(*webView, strings().jsPortalURLCallbackFormat,
                           entryText(host->portalURL()));
            }
            return;
        case Action::getToken:
            if (webView) {
                answerPage(*webView, strings().jsTokenCallbackFormat, entryText(host->token()));
            }
            return;
        case Action::openPage:
            if (!query.empty()) {
                openPage(*host, query);
            }
            return;
        case Action::saveScreenshot:
            if (webView) {
                saveScreenshot(*webView);
            }
            return;
        case Action::close:
        case Action::dismiss:
            closeTopScreen();
            return;
        case Action::showLinkPage:
            if (parameters.is_string()) {
                host->showLinkPageWithParameter(parameters.get<std::string>());
            }
            return;
        case Action::pay:
            payWithJSONString(parameters);
            return;
        case Action::facebookShare:
            if (!valueAt(query, strings().urlKey).empty()) {
                host->facebookShareLink(valueAt(query, strings().urlKey));
            } else if (!valueAt(query, strings().imageURLKey).empty()) {
                host->facebookShareImageURL(valueAt(query, strings().imageURLKey));
            }
            return;
        case Action::openFacebookPage:
            host->openFacebookPage();
            return;
        case Action::bindFacebook:
            bindFacebook(*host);
            return;
        case Action::facebookFriendFinder:
            host->openFacebookFriendFinder();
            return;
    }
}

void WebBridgeActionHandler::payWithJSONString(const nlohmann::json& parameters) {
    const auto host = WebBridgeHost::installed();
    if (!host || !parameters.is_string()) {
        return;
    }
    auto parsed = platform::BoundedJson::parse(parameters.get_ref<const std::string&>());
    if (auto* request = std::get_if<nlohmann::json>(&parsed); request && request->is_object()) {
        host->payFromWebPage(*request);
    }
}

}  // namespace sdk
