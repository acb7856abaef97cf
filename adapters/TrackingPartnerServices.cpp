#include "adapters/TrackingPartnerServices.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "adapters/PartnerBridges.h"
#include "adapters/TrackingHub.h"

namespace sdk {

void TrackingPartnerServices::didFinishLaunching(const nlohmann::json& launchOptions,
                                                 const nlohmann::json& connectionOptions) {
    TrackingHub::didFinishLaunching(launchOptions, connectionOptions);
}

bool TrackingPartnerServices::handleOpenURL(const std::string& url, const nlohmann::json& options,
                                            const nlohmann::json& urlContexts) {
    return TrackingHub::handleOpenURL(url.empty() ? std::nullopt : std::optional(url), options,
                                      urlContexts);
}

void TrackingPartnerServices::reportPayStart(const PayRequest&) {
    TrackingHub::trackPayStart();
}

void TrackingPartnerServices::reportPurchase(const std::string& serverOrderNumber,
                                             const std::string& currency, double price) {
    TrackingHub::trackPurchase(serverOrderNumber, currency, price);
}

void TrackingPartnerServices::trackEvent(Tracker tracker, const std::string& name,
                                         const nlohmann::json& params) {
    switch (tracker) {
        case Tracker::facebook:
            TrackingHub::trackFacebookEvent(name, params);
            break;
        case Tracker::appsFlyer:
            TrackingHub::trackAppsFlyerEvent(name, params);
            break;
        case Tracker::firebase:
            TrackingHub::trackFirebaseEvent(name, params);
            break;
        case Tracker::extraAttribution:
            TrackingHub::trackExtraAttributionEvent(name, params);
            break;
    }
}

void TrackingPartnerServices::showRewardedAd(const std::string& customData,
                                             AdCompletion completion) {
    RewardedAdBridge::showRewardedAdWithCustomData(customData, std::move(completion));
}

void TrackingPartnerServices::signIn(Partner partner, IdentityHandler handler) {
    if (partner == Partner::social) {
        // The profile name is not part of the identity.
        FacebookBridge::loginFromViewController([handler](const SocialLogin& login) {
            PartnerIdentity identity;
            identity.userId = login.userId.value_or("");
            identity.token = login.token.value_or("");
            identity.authToken = login.authToken.value_or("");
            identity.nonce = login.nonce.value_or("");
            identity.error = login.error;
            identity.cancelled = login.cancelled;
            if (handler) {
                handler(identity);
            }
        });
        return;
    }
    VKBridge::loginFromViewController([handler](const CommunityLogin& login) {
        PartnerIdentity identity;
        identity.userId = login.userId;
        identity.token = login.token;
        if (!login.error.empty()) {
            identity.error = login.error;
        }
        identity.cancelled = login.cancelled;
        if (handler) {
            handler(identity);
        }
    });
}

void TrackingPartnerServices::shareLink(const std::string& link) {
    FacebookBridge::shareLink(link);
}

void TrackingPartnerServices::shareImageURL(const std::string& imageURL) {
    FacebookBridge::shareImageURL(imageURL);
}

void TrackingPartnerServices::openSocialPage(const std::string& pageId) {
    FacebookBridge::openPage(pageId);
}

void TrackingPartnerServices::openCommunityPage(const std::string& communityId) {
    VKBridge::openCommunityPage(communityId);
}

void TrackingPartnerServices::openFriendFinder(FriendFinderHandler handler) {
    FacebookBridge::openFriendFinderWithHandler(std::move(handler));
}

void TrackingPartnerServices::channelLogin(ChannelLoginHandler handler) {
    ChannelPlatformBridge::loginWithHandler(std::move(handler));
}

void TrackingPartnerServices::channelPay(const PayRequest& order) {
    ChannelPlatformBridge::payWithProductId(
        order.productId.value_or(""), order.serverOrderNumber.value_or(""),
        order.productDescription.value_or(""), order.price.value_or(""),
        order.currency.value_or(""), order.extraData.value_or(""));
}

void TrackingPartnerServices::channelSubmitRole(const RoleInfo& role) {
    ChannelPlatformBridge::submitRoleInfoWithServerId(
        role.serverId.value_or(""), role.serverName.value_or(""), role.roleId.value_or(""),
        role.roleName.value_or(""), role.roleLevel.value_or(""));
}

void TrackingPartnerServices::channelLogout() {
    ChannelPlatformBridge::logout();
}

}  // namespace sdk
