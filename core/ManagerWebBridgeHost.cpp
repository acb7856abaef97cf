#include "core/ManagerWebBridgeHost.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/SDKManager.h"
#include "core/interfaces/PayRequest.h"
#include "core/network/APIClient.h"
#include "core/network/CurlConnection.h"
#include "core/session/CommonParametersSource.h"
#include "core/session/DeviceInfoSource.h"
#include "core/session/SessionStore.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/ModelMapping.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/encoding/UrlParts.h"
#include "foundation/logging/SDKLogger.h"

namespace sdk {
namespace {

constexpr const char* kDocumentErrorDomain = "sdk.web.document";
constexpr std::chrono::milliseconds kDocumentConnectTimeout{10000};
constexpr std::chrono::milliseconds kDocumentTimeout{15000};

}  // namespace

ManagerWebBridgeHost::ManagerWebBridgeHost(SDKManager& manager, APIClient& api)
    : manager_(manager), api_(api) {}

std::weak_ptr<PanelScreenDelegate> ManagerWebBridgeHost::screenDelegate() const {
    return std::static_pointer_cast<PanelScreenDelegate>(manager_.shared_from_this());
}

void ManagerWebBridgeHost::logout() {
    manager_.logout();
}

void ManagerWebBridgeHost::openLink(const std::string& url) {
    manager_.openLink(url);
}

void ManagerWebBridgeHost::showLinkPageWithParameter(const std::string& parameter) {
    manager_.showLinkPageWithParameter(parameter);
}

void ManagerWebBridgeHost::clearPendingPurchasesAndLogout() {
    manager_.clearPendingPurchasesAndLogout();
}

void ManagerWebBridgeHost::payFromWebPage(const nlohmann::json& request) {
    if (auto payRequest = modelFromJson<PayRequest>(request)) {
        manager_.pay(*payRequest, true);
    }
}

void ManagerWebBridgeHost::requestAccountDeletion(DeletionCompletion completion) {
    api_.deleteAccount([completion](const nlohmann::json&) { completion(std::nullopt); },
                       [completion](const platform::Error& error) { completion(error); });
}

nlohmann::json ManagerWebBridgeHost::commonParameters() const {
    nlohmann::json parameters = toJson(CommonParametersSource::current());
    return parameters.is_object() ? parameters : nlohmann::json::object();
}

nlohmann::json ManagerWebBridgeHost::deviceInformation() const {
    nlohmann::json information = toJson(DeviceInfoSource::current());
    return information.is_object() ? information : nlohmann::json::object();
}

nlohmann::json ManagerWebBridgeHost::userValues() const {
    nlohmann::json values = nlohmann::json::object();
    const auto user = manager_.sessions().currentUser();
    if (!user) {
        return values;
    }
    const CoreStringTable& strings = manager_.config().strings();
    const auto put = [&values](const std::optional<std::string>& key,
                               const std::optional<std::string>& value) {
        if (key && value) {
            values[*key] = *value;
        }
    };
    put(strings.jsUserIdKey, user->userId);
    put(strings.jsUserNameKey, user->accountName);
    put(strings.jsUserTokenKey, user->token);
    put(strings.jsUserThirdPartyIdKey, user->thirdPartyUserId);
    put(strings.jsUserThirdPartyTokenKey, user->thirdPartyToken);
    put(strings.jsUserThirdPartyAuthTokenKey, user->thirdPartyAuthToken);
    put(strings.jsUserThirdPartyNonceKey, user->thirdPartyNonce);
    return values;
}

std::optional<std::string> ManagerWebBridgeHost::token() const {
    const auto user = manager_.sessions().currentUser();
    return user ? user->token : std::nullopt;
}

std::optional<std::string> ManagerWebBridgeHost::portalURL() const {
    const auto& portal = manager_.config().featureSwitches().webPortalLink;
    return portal ? portal->url : std::nullopt;
}

std::vector<std::string> ManagerWebBridgeHost::trustedOrigins() const {
    SDKConfig& config = manager_.config();
    std::vector<std::optional<std::string>> places{
        config.strings().initialHostURL, config.baseURL(), config.baseURLOverride(), portalURL()};
    if (const auto& contact = config.featureSwitches().contactInfo) {
        places.push_back(contact->firstDocumentURL);
        places.push_back(contact->secondDocumentURL);
    }
    std::vector<std::string> origins;
    for (const auto& place : places) {
        const auto parts = place ? UrlParts::parse(*place) : std::nullopt;
        const std::string origin = parts ? parts->origin() : "";
        if (!origin.empty() && std::ranges::find(origins, origin) == origins.end()) {
            origins.push_back(origin);
        }
    }
    return origins;
}

void ManagerWebBridgeHost::fetchDocument(const std::string& url, DocumentCompletion completion) {
    using Outcome = std::variant<std::string, platform::Error>;
    documents_.asyncThenMain<Outcome>(
        [url]() -> Outcome {
            CurlConnection connection({kDocumentConnectTimeout, kDocumentTimeout});
            const HTTPExchange exchange = connection.perform({url, "GET", {}, {}});
            if (exchange.resultCode != 0) {
                return platform::Error{kDocumentErrorDomain, exchange.resultCode,
                                       exchange.errorText};
            }
            if (exchange.status < 200 || exchange.status >= 300) {
                return platform::Error{kDocumentErrorDomain, exchange.status, "HTTP status"};
            }
            return std::string(exchange.body.begin(), exchange.body.end());
        },
        std::move(completion));
}

void ManagerWebBridgeHost::partnerMissing(const std::string& entry) const {
    SDK_LOG(LogLevels::kInfo, manager_.config().strings().linkNotOpenedLogText, entry);
}

void ManagerWebBridgeHost::facebookShareLink(const std::string& url) {
    partnerMissing(url);
}

void ManagerWebBridgeHost::facebookShareImageURL(const std::string& url) {
    partnerMissing(url);
}

void ManagerWebBridgeHost::openFacebookPage() {
    partnerMissing(entryText(manager_.config().strings().jsActionOpenFacebookPage));
}

void ManagerWebBridgeHost::bindFacebook(BindCompletion completion) {
    partnerMissing(entryText(manager_.config().strings().jsActionBindFacebook));
    completion(false, std::nullopt);
}

void ManagerWebBridgeHost::openFacebookFriendFinder() {
    partnerMissing(entryText(manager_.config().strings().jsActionFacebookFriendFinder));
}

}  // namespace sdk
