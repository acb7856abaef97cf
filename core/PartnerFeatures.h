#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/interfaces/PartnerServices.h"
#include "platform/runtime/LifetimeGuard.h"

namespace sdk {

class APIClient;
class SDKConfig;
class SessionStore;
struct ManagerServices;

// The game's partner entries: the stored user's partner flags, event tracking and the rewarded
// ad, over the installed partner services; without them tracking does nothing and an ad is
// never rewarded. Main thread.
class PartnerFeatures {
  public:
    // The bind result: the login payload, or nothing with the message that says why not.
    using BindCompletion = std::function<void(const std::optional<nlohmann::json>& result,
                                              const std::optional<std::string>& message)>;

    using LoginSuccess = std::function<void(const nlohmann::json& response)>;
    using LoginCompletion = std::function<void(const nlohmann::json& result)>;

    PartnerFeatures(const SDKConfig& config, SessionStore& sessions, APIClient& api,
                    const ManagerServices& services, LoginSuccess loginSuccess);
    PartnerFeatures(const PartnerFeatures&) = delete;
    PartnerFeatures& operator=(const PartnerFeatures&) = delete;

    // False without a stored user.
    bool isFacebookBound() const;
    bool isVKBound() const;
    static void trackEvent(PartnerServices::Tracker tracker, const std::string& name,
                           const nlohmann::json& params);
    // The ad gets the JSON text of the stored user's id and the custom data; the completion
    // always runs (false without an ad service).
    void showRewardedAd(const std::optional<std::string>& customData,
                        PartnerServices::AdCompletion completion) const;

    // Logs in with the identity the partner's sign-in reports. A cancellation shows a toast, a
    // partner error or a server refusal an alert; the completion runs in every case.
    void partnerLogin(PartnerServices::Partner partner, LoginCompletion completion);
    // Binds the partner identity the player signs in with to the logged-in account. Logged out,
    // already bound, a cancelled or failed sign-in, and a server refusal each end with a message
    // and no partner screen beyond the sign-in.
    void bindFacebook(BindCompletion completion);
    void bindVK(BindCompletion completion);
    static void facebookShareLink(const std::string& link);
    static void facebookShareImageURL(const std::string& imageURL);
    // The page and community ids come from the server's contact information.
    void openFacebookPage() const;
    void openVKCommunityPage() const;
    // An error the friend finder reports is shown in an alert.
    void openFacebookFriendFinder() const;

  private:
    void bind(PartnerServices::Partner partner, bool bound, BindCompletion completion);

    const SDKConfig& config_;
    SessionStore& sessions_;
    APIClient& api_;
    const ManagerServices& services_;
    LoginSuccess loginSuccess_;
    // Last: destroyed first, so late partner answers find the features gone.
    platform::LifetimeGuard lifetime_;
};

}  // namespace sdk
