#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/partners/PartnerService.h"
#include "platform/partners/PartnerUrlOpener.h"
#include "platform/ui/Image.h"

namespace platform::partners {

// What a sign-in came to: the partner identity and its tokens, or an error, or a cancellation
// (then everything else is empty).
struct SocialLoginResult {
    std::string userId;
    std::string name;
    std::string token;
    std::string authToken;
    std::string nonce;
    std::optional<Error> error;
    bool cancelled = false;
};

// The social partner's client: sign-in behind a consent sheet, the signed-in profile, app
// events and purchases, sharing, the friend finder, its settings, launch and address hand-over.
// Main thread.
class SocialClient {
  public:
    struct Settings {
        PartnerService::Settings service;
        std::string displayName;   // shown on its sheets
        std::string appScheme;     // the partner app's address scheme, to see if it is installed
        std::string shareAddress;  // the web share page; the link goes in its "u" parameter
        std::string friendFinderAddress;
    };
    struct Profile {
        std::string userId;
        std::string name;
    };
    using LoginCompletion = std::function<void(SocialLoginResult)>;
    using ShareCompletion = std::function<void(bool shared)>;
    using FriendFinderCompletion = std::function<void(bool opened, std::optional<Error> error)>;

    static constexpr const char* kVersion = "17.0.1";
    // This partner's place on the share sheet.
    static constexpr const char* kSharePlaceId = "social";
    SocialClient(Settings settings, std::shared_ptr<PartnerUrlOpener> opener);

    // Settings the partner keeps; each is journalled.
    void setAutoLogAppEvents(bool on);
    void setAdvertiserIdCollection(bool on);
    void setProfileAutoUpdate(bool on);
    void didFinishLaunching(const nlohmann::json& options);
    // True for an address of the partner app's scheme.
    bool handleOpenUrl(const std::string& url, const nlohmann::json& options);
    void activateApp();

    // Asks the person on the consent sheet, then the partner for the identity. One at a time:
    // a second sign-in while one runs fails at once. The permissions go to the partner.
    void logIn(const std::vector<std::string>& permissions, LoginCompletion completion);
    void logOut();
    const std::optional<Profile>& currentProfile() const { return profile_; }

    void logEvent(std::string name, nlohmann::json parameters);
    // The same with the parameters made later, on a worker, by `makeParameters` (run once), so the
    // caller's thread builds no JSON for them.
    template <class MakeParameters>
    void logEventDeferred(std::string name, MakeParameters makeParameters) {
        service_.callEventDeferred(std::move(name), "parameters", std::move(makeParameters));
    }
    void logPurchase(double amount, std::string currency, nlohmann::json parameters);

    // A link goes to the partner app or its web share page through the address opener.
    void shareLink(const std::string& link, ShareCompletion completion);
    // A photo is offered on the system's share sheet, this partner as the place to post it;
    // posting it tells the partner.
    void sharePhoto(std::shared_ptr<const ui::Image> photo, ShareCompletion completion);
    void openFriendFinder(FriendFinderCompletion completion);

    // Through the address opener: whether an address of the partner app's scheme opens.
    bool isAppInstalled() const;

    PartnerService& service() { return service_; }

  private:
    void setting(const std::string& name, bool on);
    void loginAnswered(const PartnerReply& reply, const std::string& nonce);

    Settings settings_;
    PartnerService service_;
    std::shared_ptr<PartnerUrlOpener> opener_;
    std::optional<Profile> profile_;
    LoginCompletion pendingLogin_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::partners
