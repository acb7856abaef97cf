#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/PartnerFeatures.h"
#include "core/interfaces/PartnerServices.h"
#include "core/interfaces/PayRequest.h"

namespace sdk {

class HostBridgeDelegate;

// The SDK's public entrance for the game bridge and the web bridge. Each call goes to the
// shared SDK manager. While the SDK is off (the server disabled it, or its configuration cannot
// be read) login, logout, pay and role report go no further: logout, pay and role report get
// their failure answer at once, and login shows the configuration problem again if there is
// one. Main thread.
class SDKFacade {
  public:
    SDKFacade() = delete;

    static void setDelegate(std::weak_ptr<HostBridgeDelegate> delegate);
    static void login();
    static void logout();
    // The game's pay; the purchase flow fills in the server's order number and currency.
    static void payWithRequest(const PayRequest& request);
    static void submitRoleInfo(const std::string& serverId, const std::string& serverName,
                               const std::string& roleId, const std::string& roleName,
                               const std::string& roleLevel, const nlohmann::json& extra);

    static void didFinishLaunching(const nlohmann::json& launchOptions,
                                   const nlohmann::json& connectionOptions);
    static bool handleOpenURL(const std::string& url, const nlohmann::json& options,
                              const nlohmann::json& urlContexts);
    static void showLinkPageWithParameter(const std::string& parameter);
    static void clearPendingPurchasesAndLogout();

    static bool isFacebookBound();
    static bool isVKBound();
    static void trackFacebookEvent(const std::string& name, const nlohmann::json& params);
    static void trackAppsFlyerEvent(const std::string& name, const nlohmann::json& params);
    static void trackFirebaseEvent(const std::string& name, const nlohmann::json& params);
    static void trackExtraAttributionEvent(const std::string& name, const nlohmann::json& params);
    static void showRewardedAdWithCustomData(const std::optional<std::string>& customData,
                                             PartnerServices::AdCompletion completion);
    static void bindFacebookWithCompletion(PartnerFeatures::BindCompletion completion);
    static void bindVKWithCompletion(PartnerFeatures::BindCompletion completion);
    static void facebookShareLink(const std::string& link);
    static void facebookShareImageURL(const std::string& imageURL);
    static void openFacebookPage();
    static void openVKCommunityPage();
    static void openFacebookFriendFinder();

    static void reportWithType(const std::string& type, const nlohmann::json& value);
    // The completion gets the first result and no error text, or an empty text and the error.
    static void queryWithType(
        const std::string& type, const nlohmann::json& value, const nlohmann::json& item,
        std::function<void(nlohmann::json, std::optional<std::string>)> completion);
};

}  // namespace sdk
