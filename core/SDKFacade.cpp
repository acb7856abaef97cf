#include "core/SDKFacade.h"

#include <utility>

#include "core/SDKManager.h"
#include "core/interfaces/HostBridgeDelegate.h"
#include "core/interfaces/RoleInfo.h"
#include "foundation/config/SDKConfig.h"

namespace sdk {
namespace {

bool disabled() {
    return SDKConfig::shared().sdkDisabled();
}

// While the SDK is off, the game's calls that have a failure answer get it at once.
std::shared_ptr<HostBridgeDelegate> hostOfRefusedCall() {
    return SDKManager::shared().hostDelegate();
}

}  // namespace

void SDKFacade::setDelegate(std::weak_ptr<HostBridgeDelegate> delegate) {
    SDKManager::shared().setHostDelegate(std::move(delegate));
}

void SDKFacade::login() {
    if (disabled()) {
        // The game has no login failure answer: the player is told again why nothing happens.
        SDKManager::shared().initController().showConfigurationProblem();
        return;
    }
    SDKManager::shared().login();
}

void SDKFacade::logout() {
    if (disabled()) {
        // Nobody can be logged in.
        if (auto host = hostOfRefusedCall()) {
            host->logoutDidFinish();
        }
        return;
    }
    SDKManager::shared().logout();
}

void SDKFacade::payWithRequest(const PayRequest& request) {
    if (disabled()) {
        if (auto host = hostOfRefusedCall()) {
            host->payDidFinish(false);
        }
        return;
    }
    SDKManager::shared().pay(request, false);
}

void SDKFacade::submitRoleInfo(const std::string& serverId, const std::string& serverName,
                               const std::string& roleId, const std::string& roleName,
                               const std::string& roleLevel, const nlohmann::json& extra) {
    if (disabled()) {
        if (auto host = hostOfRefusedCall()) {
            host->roleReportDidFinish(false);
        }
        return;
    }
    RoleInfo role;
    role.serverId = serverId;
    role.serverName = serverName;
    role.roleId = roleId;
    role.roleName = roleName;
    role.roleLevel = roleLevel;
    role.extra = extra;
    SDKManager::shared().submitRoleInfo(role);
}

void SDKFacade::didFinishLaunching(const nlohmann::json& launchOptions,
                                   const nlohmann::json& connectionOptions) {
    SDKManager::shared().didFinishLaunching(launchOptions, connectionOptions);
}

bool SDKFacade::handleOpenURL(const std::string& url, const nlohmann::json& options,
                              const nlohmann::json& urlContexts) {
    return SDKManager::shared().handleOpenURL(url, options, urlContexts);
}

void SDKFacade::showLinkPageWithParameter(const std::string& parameter) {
    SDKManager::shared().showLinkPageWithParameter(parameter);
}

void SDKFacade::clearPendingPurchasesAndLogout() {
    SDKManager::shared().clearPendingPurchasesAndLogout();
}

bool SDKFacade::isFacebookBound() {
    return SDKManager::isFacebookBound();
}

bool SDKFacade::isVKBound() {
    return SDKManager::isVKBound();
}

void SDKFacade::trackFacebookEvent(const std::string& name, const nlohmann::json& params) {
    SDKManager::trackEvent(PartnerServices::Tracker::facebook, name, params);
}

void SDKFacade::trackAppsFlyerEvent(const std::string& name, const nlohmann::json& params) {
    SDKManager::trackEvent(PartnerServices::Tracker::appsFlyer, name, params);
}

void SDKFacade::trackFirebaseEvent(const std::string& name, const nlohmann::json& params) {
    SDKManager::trackEvent(PartnerServices::Tracker::firebase, name, params);
}

void SDKFacade::trackExtraAttributionEvent(const std::string& name, const nlohmann::json& params) {
    SDKManager::trackEvent(PartnerServices::Tracker::extraAttribution, name, params);
}

void SDKFacade::showRewardedAdWithCustomData(const std::optional<std::string>& customData,
                                             PartnerServices::AdCompletion completion) {
    SDKManager::showRewardedAd(customData, std::move(completion));
}

void SDKFacade::bindFacebookWithCompletion(PartnerFeatures::BindCompletion completion) {
    SDKManager::bindFacebook(std::move(completion));
}

void SDKFacade::bindVKWithCompletion(PartnerFeatures::BindCompletion completion) {
    SDKManager::bindVK(std::move(completion));
}

void SDKFacade::facebookShareLink(const std::string& link) {
    SDKManager::facebookShareLink(link);
}

void SDKFacade::facebookShareImageURL(const std::string& imageURL) {
    SDKManager::facebookShareImageURL(imageURL);
}

void SDKFacade::openFacebookPage() {
    SDKManager::openFacebookPage();
}

void SDKFacade::openVKCommunityPage() {
    SDKManager::openVKCommunityPage();
}

void SDKFacade::openFacebookFriendFinder() {
    SDKManager::openFacebookFriendFinder();
}

void SDKFacade::reportWithType(const std::string& type, const nlohmann::json& value) {
    SDKManager::shared().reportWithType(type, value);
}

void SDKFacade::queryWithType(
    const std::string& type, const nlohmann::json& value, const nlohmann::json& item,
    std::function<void(nlohmann::json, std::optional<std::string>)> completion) {
    SDKManager::shared().queryWithType(type, value, item, std::move(completion));
}

}  // namespace sdk
