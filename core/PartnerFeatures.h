#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/interfaces/PartnerServices.h"

namespace sdk {

class SDKConfig;
class SessionStore;

// The game's partner entries: the stored user's partner flags, event tracking and the rewarded
// ad, over the installed partner services; without them tracking does nothing and an ad is
// never rewarded. Main thread.
class PartnerFeatures {
  public:
    PartnerFeatures(const SDKConfig& config, SessionStore& sessions);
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

  private:
    const SDKConfig& config_;
    SessionStore& sessions_;
};

}  // namespace sdk
