// SDKManager: the pay entry and the purchase flow's callbacks, links, and the partner entries.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "core/SDKManager.h"
#include "core/interfaces/AlertPresenter.h"
#include "core/interfaces/FeedbackPresenter.h"
#include "core/interfaces/HostBridgeDelegate.h"
#include "core/interfaces/PurchaseFlow.h"
#include "core/interfaces/WebBridgeHandler.h"
#include "core/network/APIClient.h"
#include "core/session/SessionStore.h"
#include "foundation/config/ConfigFormat.h"
#include "foundation/config/EmptyValue.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/logging/SDKLogger.h"

namespace sdk {
namespace {

// The character goes through unsigned char because std::tolower is undefined for negative values,
// which bytes above 127 can be where char is signed.
std::string lowerCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The scheme of "scheme://host/path?query" and its host; both empty for text of another form.
struct LinkParts {
    std::string scheme;
    std::string host;

    static LinkParts of(const std::string& url) {
        const auto colon = url.find(':');
        // A colon at 0 would leave an empty scheme, and the check below reads its first character.
        if (colon == std::string::npos || colon == 0) {
            return {};
        }
        const std::string scheme = url.substr(0, colon);
        const bool valid = std::isalpha(static_cast<unsigned char>(scheme[0])) &&
                           std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
                               return std::isalnum(c) || c == '+' || c == '-' || c == '.';
                           });
        if (!valid) {
            return {};
        }
        std::string host;
        // With the colon as last character the position equals the length, which compare()
        // accepts; it then finds no "//" and the host stays empty.
        if (url.compare(colon + 1, 2, "//") == 0) {
            const auto start = colon + 3;
            const auto end = url.find_first_of("/?#", start);
            host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
        }
        // Only the scheme is lower-cased; the host keeps its case.
        return {lowerCased(scheme), host};
    }
};

}  // namespace

// Pay.

void SDKManager::pay(const PayRequest& request, bool fromWebPage) {
    SDK_LOG(LogLevels::kInfo, config_.strings().payLogText);
    // A pay from the game needs login state 3, while one from a web page goes on in any state. In
    // state 2 the game gets false at once, before anything is reported or shown.
    if (config_.loginState() != 3 && !fromWebPage) {
        if (auto host = hostDelegate()) {
            host->payDidFinish(false);
        }
        return;
    }
    // Reported before the flow is looked up, so it also happens for a pay that ends below for want
    // of a flow.
    if (auto partners = PartnerServices::installed()) {
        partners->reportPayStart(request);
    }
    auto flow = PurchaseFlow::installed();
    if (!flow) {
        SDK_LOG(LogLevels::kInfo, config_.strings().adapterNotFoundLogText);
        if (!fromWebPage) {
            if (auto host = hostDelegate()) {
                host->payDidFinish(false);
            }
        }
        return;
    }
    // Shown only once a flow exists, because the three outcome callbacks below are what take it
    // down again.
    if (auto feedback = FeedbackPresenter::installed()) {
        feedback->showLoading();
    }
    flow->payWithRequest(request, fromWebPage);
}

namespace {

// The manager does not keep fromWebPage, so the outcome callbacks ask the flow, which must still
// know the origin when it calls them. Without a flow the answer is false and the host is told.
bool webInitiated() {
    auto flow = PurchaseFlow::installed();
    return flow && flow->isWebInitiatedPayment();
}

}  // namespace

void SDKManager::purchaseDidSucceed(const PayRequest& request) {
    SDK_LOG(LogLevels::kInfo, config_.strings().paySucceededLogText);
    hideLoading();
    if (auto feedback = FeedbackPresenter::installed()) {
        feedback->showToast(config_.dialogTexts().webPayDoneButton.value_or(""),
                            FeedbackPresenter::ToastPosition::bottom);
    }
    if (auto partners = PartnerServices::installed()) {
        // An absent price counts as 0. strtod reads the leading number, so "4.99" gives 4.99 and
        // text without one gives 0.
        partners->reportPurchase(request.serverOrderNumber.value_or(""),
                                 request.currency.value_or(""),
                                 std::strtod(request.price.value_or("0").c_str(), nullptr));
    }
    // The host hears only of purchases it started itself.
    if (!webInitiated()) {
        if (auto host = hostDelegate()) {
            host->payDidFinish(true);
        }
    }
}

void SDKManager::purchaseDidFail(const std::string& message) {
    hideLoading();
    // An empty message skips the log and the alert, but the host still gets its answer below.
    if (!isEmptyText(message)) {
        SDK_LOG(LogLevels::kInfo, config_.strings().payFailedLogFormat,
                config_.strings().payFailedLogText, message);
        showAlert(config_.dialogTexts().alertTitle, message);
    }
    if (!webInitiated()) {
        if (auto host = hostDelegate()) {
            host->payDidFinish(false);
        }
    }
}

void SDKManager::purchaseDidCancel() {
    SDK_LOG(LogLevels::kInfo, config_.strings().payCancelledLogText);
    hideLoading();
    if (auto feedback = FeedbackPresenter::installed()) {
        feedback->showToast(config_.dialogTexts().webPayCancelButton.value_or(""),
                            FeedbackPresenter::ToastPosition::center);
    }
    if (!webInitiated()) {
        if (auto host = hostDelegate()) {
            // The host gets the same false as for a failure; only the toast and the log tell the
            // two apart.
            host->payDidFinish(false);
        }
    }
}

void SDKManager::openPayURL(const std::string& url) {
    openLink(url);
}

// Links.

bool SDKManager::handleSDKSchemeURL(const std::string& url) const {
    // Lower-cased like the scheme from LinkParts, so the comparison ignores case.
    const std::string prefix = lowerCased(config_.strings().sdkSchemePrefix.value_or(""));
    const LinkParts parts = LinkParts::of(url);
    // rfind from position 0 tests for a leading match: prefix "abc" accepts the schemes "abc" and
    // "abcd", not "xabc". An empty prefix would match every link, so it is ruled out first.
    if (prefix.empty() || parts.scheme.rfind(prefix, 0) != 0) {
        return false;
    }
    if (auto bridge = WebBridgeHandler::installed()) {
        bridge->handle(nullptr, parts.host, url);
    } else {
        SDK_LOG(LogLevels::kInfo, config_.strings().linkNotOpenedLogText, url);
    }
    // True even without a bridge: the link was the SDK's own and is already logged, so openLink()
    // must not log it again.
    return true;
}

void SDKManager::openLink(const std::string& url) {
    if (isEmptyText(url) || handleSDKSchemeURL(url)) {
        return;
    }
    SDK_LOG(LogLevels::kInfo, config_.strings().linkNotOpenedLogText, url);
}

void SDKManager::showLinkPageWithParameter(const std::string& parameter) {
    // Outside login state 3 the call ends silently.
    if (config_.loginState() != 3) {
        return;
    }
    const auto& portal = config_.featureSwitches().webPortalLink;
    // Without a portal or its URL the base is empty, and the page is asked for with the formatted
    // part alone.
    const std::string base = portal ? portal->url.value_or("") : "";
    showWebPage(base +
                ConfigFormat::format(config_.strings().linkPageFormat.value_or(""), {parameter}));
}

void SDKManager::clearPendingPurchasesAndLogout() {
    // The clean-up comes before the logout, while the session is still there.
    if (auto flow = PurchaseFlow::installed()) {
        flow->cleanUpPendingTransactions();
    }
    logout();
}

// Server reports.

void SDKManager::reportWithType(const std::string& type, const nlohmann::json& value) {
    api_.reportWithType(type, value, nullptr, nullptr);
}

void SDKManager::queryWithType(
    const std::string& type, const nlohmann::json& value, const nlohmann::json& item,
    std::function<void(nlohmann::json, std::optional<std::string>)> completion) {
    api_.queryWithType(
        type, value, item,
        [completion](nlohmann::json list) {
            if (completion) {
                completion(list.is_array() && !list.empty() ? list.front() : nlohmann::json(),
                           std::nullopt);
            }
        },
        [completion](platform::Error error) {
            if (completion) {
                completion("", errorMessage(error));
            }
        });
}

// Partner entries.

bool SDKManager::isFacebookBound() {
    // No current user counts as not bound.
    auto user = SessionStore::shared().currentUser();
    return user && user->facebookBound;
}

bool SDKManager::isVKBound() {
    auto user = SessionStore::shared().currentUser();
    return user && user->vkBound;
}

void SDKManager::trackEvent(PartnerServices::Tracker tracker, const std::string& name,
                            const nlohmann::json& params) {
    // Without partner services the event is dropped, not kept for later.
    if (auto partners = PartnerServices::installed()) {
        partners->trackEvent(tracker, name, params);
    }
}

void SDKManager::showRewardedAd(const std::optional<std::string>& customData,
                                PartnerServices::AdCompletion completion) {
    const auto& strings = SDKConfig::shared().strings();
    auto user = SessionStore::shared().currentUser();
    // Both values are always there as text, empty when there is no user or no custom data. With
    // keys "u" and "c", user 42 and data "x", the text becomes {"c":"x","u":"42"}, because the
    // library sorts the keys.
    const nlohmann::json data{
        {strings.rewardedAdUserIdKey.value_or(""), user ? user->userId.value_or("") : ""},
        {strings.rewardedAdCustomDataKey.value_or(""), customData.value_or("")},
    };
    auto partners = PartnerServices::installed();
    if (!partners) {
        // The caller gets false before this method returns. The test matters because calling an
        // empty std::function throws.
        if (completion) {
            completion(false);
        }
        return;
    }
    // The replace handler swaps invalid UTF-8 for the replacement character; the default handler
    // would throw on such custom data.
    partners->showRewardedAd(data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                             std::move(completion));
}

}  // namespace sdk
