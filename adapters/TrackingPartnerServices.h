#pragma once

#include "core/interfaces/PartnerServices.h"

namespace sdk {

// The core's partner seam over the tracking hub and the rewarded-ad bridge.
class TrackingPartnerServices : public PartnerServices {
  public:
    void didFinishLaunching(const nlohmann::json& launchOptions,
                            const nlohmann::json& connectionOptions) override;
    bool handleOpenURL(const std::string& url, const nlohmann::json& options,
                       const nlohmann::json& urlContexts) override;
    void reportPayStart(const PayRequest& request) override;
    void reportPurchase(const std::string& serverOrderNumber, const std::string& currency,
                        double price) override;
    void trackEvent(Tracker tracker, const std::string& name,
                    const nlohmann::json& params) override;
    void showRewardedAd(const std::string& customData, AdCompletion completion) override;
    void signIn(Partner partner, IdentityHandler handler) override;
    void shareLink(const std::string& link) override;
    void shareImageURL(const std::string& imageURL) override;
    void openSocialPage(const std::string& pageId) override;
    void openCommunityPage(const std::string& communityId) override;
    void openFriendFinder(FriendFinderHandler handler) override;
    void channelLogin(ChannelLoginHandler handler) override;
    void channelPay(const PayRequest& order) override;
    void channelSubmitRole(const RoleInfo& role) override;
    void channelLogout() override;
};

}  // namespace sdk
