#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/partners/PartnerService.h"
#include "platform/partners/PartnerUrlOpener.h"

namespace platform::partners {

// What a community sign-in came to: on success the user id (decimal text) and access token
// with an empty error text; on failure empty id and token and a non-empty error text; on
// cancellation `cancelled` and nothing else.
struct CommunityLoginResult {
    bool cancelled = false;
    std::string userId;
    std::string token;
    std::string error;
};

// The community partner's client: set up with the app's credentials, sign-in behind a consent
// sheet, address hand-over, and whether the partner app is installed. Main thread.
class CommunityClient {
  public:
    struct Settings {
        PartnerService::Settings service;
        std::string displayName;  // shown on its sheet
        std::string appScheme;    // the partner app's address scheme
    };
    using LoginCompletion = std::function<void(CommunityLoginResult)>;

    static constexpr const char* kVersion = "2.3.0";
    CommunityClient(Settings settings, std::shared_ptr<PartnerUrlOpener> opener);

    void initialise(std::string clientId, std::string clientSecret);
    bool isInitialised() const { return !clientId_.empty(); }
    // One at a time: a second sign-in while one runs fails at once.
    void authorize(LoginCompletion completion);
    // True for an address of the partner app's scheme.
    bool handleOpenUrl(const std::string& url);
    bool isAppInstalled() const;

    PartnerService& service() { return service_; }

  private:
    void finish(CommunityLoginResult result);

    Settings settings_;
    PartnerService service_;
    std::shared_ptr<PartnerUrlOpener> opener_;
    std::string clientId_;
    std::string clientSecret_;
    LoginCompletion pending_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::partners
