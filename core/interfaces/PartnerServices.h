#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/interfaces/InstalledInterface.h"
#include "core/interfaces/PayRequest.h"
#include "core/interfaces/RoleInfo.h"

namespace sdk {

// What the core asks of the partner layer: the tracking fan-out and the rewarded ads. The
// partner layer installs it; without it these calls do nothing. Main thread.
class PartnerServices : public InstalledInterface<PartnerServices> {
  public:
    enum class Tracker { facebook, appsFlyer, firebase, extraAttribution };
    using AdCompletion = std::function<void(bool rewarded)>;
    // What a partner sign-in came to: the partner's user id and tokens, or an error text, or a
    // cancellation.
    struct PartnerIdentity {
        std::string userId;
        std::string token;
        std::string authToken;
        std::string nonce;
        std::optional<std::string> error;
        bool cancelled = false;
    };
    enum class Partner { social, community };
    using IdentityHandler = std::function<void(const PartnerIdentity& identity)>;
    using ChannelLoginHandler =
        std::function<void(const std::string& userId, const std::string& token)>;
    using FriendFinderHandler =
        std::function<void(bool opened, const std::optional<std::string>& error)>;

    virtual ~PartnerServices() = default;

    virtual void didFinishLaunching(const nlohmann::json& launchOptions,
                                    const nlohmann::json& connectionOptions) = 0;
    virtual bool handleOpenURL(const std::string& url, const nlohmann::json& options,
                               const nlohmann::json& urlContexts) = 0;
    virtual void reportPayStart(const PayRequest& request) = 0;
    virtual void reportPurchase(const std::string& serverOrderNumber, const std::string& currency,
                                double price) = 0;
    virtual void trackEvent(Tracker tracker, const std::string& name,
                            const nlohmann::json& params) = 0;
    // The custom data is the JSON text of the user id and the game's data.
    virtual void showRewardedAd(const std::string& customData, AdCompletion completion) = 0;

    // The partner's sign-in; the handler runs once, on the main thread.
    virtual void signIn(Partner partner, IdentityHandler handler) = 0;
    virtual void shareLink(const std::string& link) = 0;
    // The image at the address is fetched and shared; a failed fetch shares nothing.
    virtual void shareImageURL(const std::string& imageURL) = 0;
    virtual void openSocialPage(const std::string& pageId) = 0;
    virtual void openCommunityPage(const std::string& communityId) = 0;
    // Without the social partner the handler is not called.
    virtual void openFriendFinder(FriendFinderHandler handler) = 0;

    // The channel platform's own login, pay, role report and logout. Without a channel
    // platform the login handler is not called.
    virtual void channelLogin(ChannelLoginHandler handler) = 0;
    virtual void channelPay(const PayRequest& order) = 0;
    virtual void channelSubmitRole(const RoleInfo& role) = 0;
    virtual void channelLogout() = 0;
};

}  // namespace sdk
