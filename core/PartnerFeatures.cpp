#include "core/PartnerFeatures.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "core/ManagerServices.h"
#include "core/session/SessionStore.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "platform/runtime/MainLoop.h"

namespace sdk {

PartnerFeatures::PartnerFeatures(const SDKConfig& config, SessionStore& sessions)
    : config_(config), sessions_(sessions) {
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

}  // namespace sdk
