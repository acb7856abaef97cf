/*
 * Turns game calls into named calls on the partner service, with a consent sheet, a share sheet or
 * an address opener in front where a person must act. Sign-in runs from logIn() through the sheet
 * and the service call to loginAnswered(), with the caller's completion parked in pendingLogin_
 * all the way; a non-empty pendingLogin_ is what marks a sign-in as under way. Callbacks that come
 * back later hold a weak pointer to alive_ and check it before they touch the client, which may be
 * gone by then. The opener may be null, and each use of it here has a branch for that.
 */
#include "platform/partners/SocialClient.h"

#include "platform/partners/PartnerSecrets.h"
#include "platform/partners/PartnerSheet.h"
#include "platform/partners/PartnerValues.h"
#include "platform/runtime/MainLoop.h"
#include "platform/ui/ShareSheet.h"

namespace platform::partners {
namespace {

constexpr std::size_t kNonceBytes = 16;

// Puts the permissions into one phrase for the consent sheet: {"name", "email"} gives "name,
// email", and an empty list gives an empty text.
std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) {
        text += text.empty() ? item : ", " + item;
    }
    return text;
}

}  // namespace

// service_ is built from settings_, so settings_ has to stay declared before it in the class.
SocialClient::SocialClient(Settings settings, std::shared_ptr<PartnerUrlOpener> opener)
    : settings_(std::move(settings)), service_(settings_.service), opener_(std::move(opener)) {}

// The three switches share one service call and differ in the name they send:
// setAutoLogAppEvents(true) sends name "auto_log_app_events" with on = true. No reply is asked
// for, so a failure does not come back to the caller.
void SocialClient::setting(const std::string& name, bool on) {
    service_.call("setting", {{"name", name}, {"on", on}});
}

void SocialClient::setAutoLogAppEvents(bool on) {
    setting("auto_log_app_events", on);
}

void SocialClient::setAdvertiserIdCollection(bool on) {
    setting("advertiser_id_collection", on);
}

void SocialClient::setProfileAutoUpdate(bool on) {
    setting("profile_auto_update", on);
}

void SocialClient::didFinishLaunching(const nlohmann::json& options) {
    service_.call("launch", {{"options", options}});
}

bool SocialClient::handleOpenUrl(const std::string& url, const nlohmann::json& options) {
    const std::string prefix = settings_.appScheme + ":";
    // rfind from position 0 can match only at the start, so this is a starts-with test. An empty
    // scheme is ruled out first, as its prefix would be a bare ":".
    const bool ours = !settings_.appScheme.empty() && url.rfind(prefix, 0) == 0;
    service_.note("openUrl", {{"url", url}, {"options", options}, {"handled", ours}});
    return ours;
}

void SocialClient::activateApp() {
    service_.call("activate", nlohmann::json::object());
}

void SocialClient::logIn(const std::vector<std::string>& permissions, LoginCompletion completion) {
    // An empty completion is replaced by one that does nothing, because an empty pendingLogin_
    // would read as no sign-in under way and calling it would throw.
    if (!completion) {
        completion = [](SocialLoginResult) {};
    }
    // The second caller is refused through a post, so its completion runs after logIn() has
    // returned, and the first sign-in's completion stays untouched.
    if (pendingLogin_) {
        MainLoop::shared().post([completion = std::move(completion)] {
            SocialLoginResult result;
            result.error = partnerError(PartnerErrorCode::notReady, "a sign-in is under way");
            completion(std::move(result));
        });
        return;
    }
    pendingLogin_ = std::move(completion);
    service_.note("login", {{"permissions", permissions}});
    const std::weak_ptr<bool> alive = alive_;
    PartnerSheet::present(
        {"Sign in with " + settings_.displayName,
         "The game asks to see your " + joined(permissions) + ".", "Continue", "Cancel"},
        [this, alive, permissions](PartnerSheet::Answer answer) {
            // pendingLogin_ belongs to the client, so once the client is gone there is no
            // completion left to call here.
            if (!alive.lock()) {
                return;
            }
            if (answer == PartnerSheet::Answer::declined) {
                service_.note("loginDeclined", nlohmann::json::object());
                SocialLoginResult result;
                result.cancelled = true;
                // pendingLogin_ is emptied before the completion runs, so the completion may
                // itself start another sign-in without being refused.
                std::exchange(pendingLogin_, nullptr)(std::move(result));
                return;
            }
            // Drawn anew for each sign-in the person agrees to. It travels with the request and is
            // kept in the reply's callback, so loginAnswered() can match the answer to this
            // request.
            const std::string nonce = randomHex(kNonceBytes);
            service_.call("login", {{"permissions", permissions}, {"nonce", nonce}},
                          [this, alive, nonce](PartnerReply reply) {
                              if (alive.lock()) {
                                  loginAnswered(reply, nonce);
                              }
                          });
        });
}

// Settles the sign-in in one of two ways: a full identity that also becomes profile_, or a result
// holding just an error. On an error profile_ keeps what it had before.
void SocialClient::loginAnswered(const PartnerReply& reply, const std::string& nonce) {
    SocialLoginResult result;
    if (reply.error) {
        result.error = reply.error;
    } else {
        result.userId = idTextAt(reply.body, "user_id");
        result.name = idTextAt(reply.body, "name");
        result.token = idTextAt(reply.body, "token");
        result.authToken = idTextAt(reply.body, "auth_token");
        result.nonce = idTextAt(reply.body, "nonce");
        // User id and token are both required; a missing name or auth token is let through. With
        // user_id "7" and no token, the result is cleared first, so the caller gets the error
        // without a stray "7" beside it.
        if (result.userId.empty() || result.token.empty()) {
            result = {};
            result.error = partnerError(PartnerErrorCode::malformedAnswer,
                                        "the sign-in answer has no user id or token");
        } else if (result.nonce != nonce) {
            // An answer to some other sign-in, replayed or mixed up: never take it.
            result = {};
            result.error = partnerError(PartnerErrorCode::malformedAnswer,
                                        "the sign-in answer is for another request");
        }
    }
    if (result.error) {
        service_.log("sign-in failed: " + result.error->message);
    } else {
        profile_ = Profile{result.userId, result.name};
        // The answer carries tokens, so it goes through the masking before it reaches the log.
        service_.log("signed in: " + PartnerSecrets::masked(reply.body).dump());
    }
    // The last step, after profile_ is set, so the completion already sees the new profile in
    // currentProfile().
    std::exchange(pendingLogin_, nullptr)(std::move(result));
}

void SocialClient::logOut() {
    // The profile is dropped here at once, whatever the partner later answers to the call.
    profile_.reset();
    service_.call("logout", nlohmann::json::object());
}

void SocialClient::logEvent(std::string name, nlohmann::json parameters) {
    // The ready-made JSON is wrapped as a maker so that both kinds of event take the same route.
    // The maker moves the parameters out, hence mutable, and gives them just once.
    logEventDeferred(std::move(name), [parameters = std::move(parameters)]() mutable {
        return std::move(parameters);
    });
}

void SocialClient::logPurchase(double amount, std::string currency, nlohmann::json parameters) {
    service_.call("purchase",
                  PartnerService::arguments("amount", amount, "currency", std::move(currency),
                                            "parameters", std::move(parameters)));
}

void SocialClient::shareLink(const std::string& link, ShareCompletion completion) {
    // Without an opener isAppInstalled() is false, so the web page address is chosen. The link is
    // percent-encoded because it becomes a query value: an "&" inside it would otherwise end the
    // "u" parameter.
    const std::string address = isAppInstalled()
                                    ? settings_.appScheme + "://share?u=" + percentEncoded(link)
                                    : settings_.shareAddress + "?u=" + percentEncoded(link);
    service_.call("share", {{"type", "link"}, {"link", link}, {"address", address}});
    if (!opener_) {
        service_.log("no address opener: the link is not shared");
        if (completion) {
            // Posted, so that the completion does not run inside shareLink().
            MainLoop::shared().post([completion = std::move(completion)] { completion(false); });
        }
        return;
    }
    opener_->open(address, [completion = std::move(completion)](bool opened) {
        if (completion) {
            completion(opened);
        }
    });
}

void SocialClient::sharePhoto(std::shared_ptr<const ui::Image> photo, ShareCompletion completion) {
    service_.note("sharePhoto", {{"width", photo ? photo->size().width : 0},
                                 {"height", photo ? photo->size().height : 0}});
    const std::weak_ptr<bool> alive = alive_;
    ui::ShareSheet::present(
        {"Share", "Post this picture?", photo}, {{kSharePlaceId, settings_.displayName}},
        [this, alive, photo, completion = std::move(completion)](std::optional<std::string> place) {
            // Posting needs both this partner's place and a living client. A dismissed sheet gives
            // no place, so the comparison is false.
            const bool post = place == kSharePlaceId && alive.lock();
            if (post) {
                service_.call("share", {{"type", "photo"},
                                        {"width", photo ? photo->size().width : 0},
                                        {"height", photo ? photo->size().height : 0}});
            }
            // Outside the check above on purpose: the lambda owns this completion, so it hears
            // false even when the client is gone.
            if (completion) {
                completion(post);
            }
        });
}

void SocialClient::openFriendFinder(FriendFinderCompletion completion) {
    service_.call("friendFinder", nlohmann::json::object());
    // Both routes end here, so the caller gets an error exactly when opened is false. It captures
    // nothing of the client and may outlive it.
    auto finish = [completion = std::move(completion)](bool opened) {
        if (completion) {
            completion(opened, opened ? std::nullopt
                                      : std::optional<Error>(
                                            partnerError(PartnerErrorCode::notReady,
                                                         "the friend finder could not be opened")));
        }
    };
    if (!opener_) {
        MainLoop::shared().post([finish = std::move(finish)] { finish(false); });
        return;
    }
    opener_->open(settings_.friendFinderAddress, std::move(finish));
}

bool SocialClient::isAppInstalled() const {
    // An empty scheme counts as not installed, without asking the opener about a bare "://".
    return opener_ && !settings_.appScheme.empty() && opener_->canOpen(settings_.appScheme + "://");
}

}  // namespace platform::partners
