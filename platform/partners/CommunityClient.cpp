#include "platform/partners/CommunityClient.h"

#include "platform/partners/PartnerSecrets.h"
#include "platform/partners/PartnerSheet.h"
#include "platform/partners/PartnerValues.h"
#include "platform/runtime/MainLoop.h"

namespace platform::partners {
namespace {

CommunityLoginResult failure(std::string message) {
    CommunityLoginResult result;
    result.error = std::move(message);
    return result;
}

bool isDecimal(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

CommunityClient::CommunityClient(Settings settings, std::shared_ptr<PartnerUrlOpener> opener)
    : settings_(std::move(settings)), service_(settings_.service), opener_(std::move(opener)) {}

void CommunityClient::initialise(std::string clientId, std::string clientSecret) {
    service_.note("initialise", {{"client_id", clientId}, {"client_secret", clientSecret}});
    clientId_ = std::move(clientId);
    clientSecret_ = std::move(clientSecret);
}

void CommunityClient::authorize(LoginCompletion completion) {
    if (!completion) {
        completion = [](CommunityLoginResult) {};
    }
    if (pending_ || !isInitialised()) {
        MainLoop::shared().post([completion = std::move(completion), busy = bool(pending_)] {
            completion(
                failure(busy ? "a sign-in is under way" : "the community sign-in is not set up"));
        });
        return;
    }
    pending_ = std::move(completion);
    service_.note("authorize", {{"client_id", clientId_}});
    const std::weak_ptr<bool> alive = alive_;
    PartnerSheet::present(
        {"Sign in with " + settings_.displayName,
         "The game asks for your profile and an access token.", "Allow", "Cancel"},
        [this, alive](PartnerSheet::Answer answer) {
            if (!alive.lock()) {
                return;
            }
            if (answer == PartnerSheet::Answer::declined) {
                service_.note("authorizeDeclined", nlohmann::json::object());
                CommunityLoginResult cancelled;
                cancelled.cancelled = true;
                finish(std::move(cancelled));
                return;
            }
            service_.call(
                "login", {{"client_id", clientId_}, {"client_secret", clientSecret_}},
                [this, alive](PartnerReply reply) {
                    if (!alive.lock()) {
                        return;
                    }
                    if (reply.error) {
                        finish(failure(reply.error->message));
                        return;
                    }
                    CommunityLoginResult result;
                    result.userId = idTextAt(reply.body, "user_id");
                    result.token = idTextAt(reply.body, "token");
                    if (!isDecimal(result.userId) || result.token.empty()) {
                        finish(
                            failure("the sign-in answer has no user id or "
                                    "token"));
                        return;
                    }
                    service_.log("signed in: " + PartnerSecrets::masked(reply.body).dump());
                    finish(std::move(result));
                });
        });
}

void CommunityClient::finish(CommunityLoginResult result) {
    if (!result.error.empty()) {
        service_.log("sign-in failed: " + result.error);
    }
    std::exchange(pending_, nullptr)(std::move(result));
}

bool CommunityClient::handleOpenUrl(const std::string& url) {
    const bool ours = !settings_.appScheme.empty() && url.rfind(settings_.appScheme + ":", 0) == 0;
    service_.note("openUrl", {{"url", url}, {"handled", ours}});
    return ours;
}

bool CommunityClient::isAppInstalled() const {
    return opener_ && !settings_.appScheme.empty() && opener_->canOpen(settings_.appScheme + "://");
}

}  // namespace platform::partners
