#include "core/PartnerFeatures.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "core/ManagerServices.h"
#include "core/network/APIClient.h"
#include "core/session/SessionStore.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "platform/runtime/MainLoop.h"

namespace sdk {

PartnerFeatures::PartnerFeatures(const SDKConfig& config, SessionStore& sessions, APIClient& api,
                                 const ManagerServices& services, LoginSuccess loginSuccess)
    : config_(config),
      sessions_(sessions),
      api_(api),
      services_(services),
      loginSuccess_(std::move(loginSuccess)) {
    platform::assertMainThread();
}

bool PartnerFeatures::isFacebookBound() const {
    platform::assertMainThread();
    auto user = sessions_.currentUser();
    return user && user->facebookBound;
}

bool PartnerFeatures::isVKBound() const {
    platform::assertMainThread();
    auto user = sessions_.currentUser();
    return user && user->vkBound;
}

void PartnerFeatures::trackEvent(PartnerServices::Tracker tracker, const std::string& name,
                                 const nlohmann::json& params) {
    platform::assertMainThread();
    if (auto partners = ManagerServices::partners()) {
        partners->trackEvent(tracker, name, params);
    }
}

void PartnerFeatures::showRewardedAd(const std::optional<std::string>& customData,
                                     PartnerServices::AdCompletion completion) const {
    platform::assertMainThread();
    const auto& strings = config_.strings();
    auto user = sessions_.currentUser();
    const nlohmann::json data{
        {entryText(strings.rewardedAdUserIdKey), user ? entryText(user->userId) : ""},
        {entryText(strings.rewardedAdCustomDataKey), entryText(customData)},
    };
    auto partners = ManagerServices::partners();
    if (!partners) {
        if (completion) {
            completion(false);
        }
        return;
    }
    partners->showRewardedAd(data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                             std::move(completion));
}

void PartnerFeatures::partnerLogin(PartnerServices::Partner partner, LoginCompletion completion) {
    platform::assertMainThread();
    auto finish = [completion] {
        if (completion) {
            completion(nullptr);
        }
    };
    auto partners = ManagerServices::partners();
    if (!partners) {
        finish();
        return;
    }
    partners->signIn(
        partner,
        lifetime_.guard([this, partner, finish](const PartnerServices::PartnerIdentity& identity) {
            const DialogTexts& texts = config_.dialogTexts();
            if (identity.cancelled) {
                ManagerServices::showToast(texts.loginCancelledToast,
                                           FeedbackPresenter::ToastPosition::bottom);
                finish();
                return;
            }
            if (identity.error) {
                services_.showAlert(texts.alertTitle, *identity.error);
                finish();
                return;
            }
            auto success = lifetime_.guard([this, finish](const nlohmann::json& response) {
                if (loginSuccess_) {
                    loginSuccess_(response);
                }
                finish();
            });
            auto failure = lifetime_.guard([this, finish](const platform::Error& error) {
                services_.showAlert(config_.dialogTexts().notLoggedInMessage,
                                    errorMessage(config_, error));
                finish();
            });
            if (partner == PartnerServices::Partner::social) {
                api_.facebookLogin(identity.userId, identity.token, identity.authToken,
                                   identity.nonce, success, failure);
            } else {
                api_.vkLogin(identity.userId, identity.token, success, failure);
            }
        }));
}

void PartnerFeatures::bindFacebook(BindCompletion completion) {
    auto user = sessions_.currentUser();
    bind(PartnerServices::Partner::social, user && user->facebookBound, std::move(completion));
}

void PartnerFeatures::bindVK(BindCompletion completion) {
    auto user = sessions_.currentUser();
    bind(PartnerServices::Partner::community, user && user->vkBound, std::move(completion));
}

void PartnerFeatures::bind(PartnerServices::Partner partner, bool bound,
                           BindCompletion completion) {
    platform::assertMainThread();
    const DialogTexts& texts = config_.dialogTexts();
    auto finish = [completion](const std::optional<nlohmann::json>& result,
                               const std::optional<std::string>& message) {
        if (completion) {
            completion(result, message);
        }
    };
    if (config_.loginState() != LoginState::loggedIn) {
        finish(std::nullopt, entryText(texts.notLoggedInMessage));
        return;
    }
    if (bound) {
        finish(std::nullopt, entryText(texts.alreadyBoundMessage));
        return;
    }
    auto partners = ManagerServices::partners();
    if (!partners) {
        finish(std::nullopt, entryText(texts.cancelButtonTitle));
        return;
    }
    partners->signIn(partner,
                     lifetime_.guard([this, partner, finish,
                                      &texts](const PartnerServices::PartnerIdentity& identity) {
                         if (identity.cancelled) {
                             finish(std::nullopt, entryText(texts.cancelButtonTitle));
                             return;
                         }
                         if (identity.error) {
                             finish(std::nullopt, *identity.error);
                             return;
                         }
                         auto success = [this, finish](const nlohmann::json&) {
                             finish(sessions_.loginCallbackPayload(), std::nullopt);
                         };
                         auto failure = [this, finish](const platform::Error& error) {
                             finish(std::nullopt, errorMessage(config_, error));
                         };
                         if (partner == PartnerServices::Partner::social) {
                             api_.bindFacebook(identity.userId, identity.token, identity.authToken,
                                               identity.nonce, success, failure);
                         } else {
                             api_.bindVK(identity.userId, identity.token, success, failure);
                         }
                     }));
}

void PartnerFeatures::facebookShareLink(const std::string& link) {
    platform::assertMainThread();
    if (auto partners = ManagerServices::partners()) {
        partners->shareLink(link);
    }
}

void PartnerFeatures::facebookShareImageURL(const std::string& imageURL) {
    platform::assertMainThread();
    if (auto partners = ManagerServices::partners()) {
        partners->shareImageURL(imageURL);
    }
}

void PartnerFeatures::openFacebookPage() const {
    platform::assertMainThread();
    const auto& contact = config_.featureSwitches().contactInfo;
    if (auto partners = ManagerServices::partners()) {
        partners->openSocialPage(contact ? entryText(contact->facebookPageId) : "");
    }
}

void PartnerFeatures::openVKCommunityPage() const {
    platform::assertMainThread();
    const auto& contact = config_.featureSwitches().contactInfo;
    if (auto partners = ManagerServices::partners()) {
        partners->openCommunityPage(contact ? entryText(contact->vkCommunityId) : "");
    }
}

void PartnerFeatures::openFacebookFriendFinder() const {
    platform::assertMainThread();
    auto partners = ManagerServices::partners();
    if (!partners) {
        return;
    }
    partners->openFriendFinder(
        lifetime_.guard([this](bool, const std::optional<std::string>& error) {
            if (error) {
                services_.showAlert(config_.dialogTexts().alertTitle, *error);
            }
        }));
}

}  // namespace sdk
