#pragma once

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/interfaces/InstalledInterface.h"
#include "core/interfaces/PayRequest.h"

namespace sdk {

// What the core asks of the partner layer: the tracking fan-out and the rewarded ads. The
// partner layer installs it; without it these calls do nothing. Main thread.
class PartnerServices : public InstalledInterface<PartnerServices> {
  public:
    enum class Tracker { facebook, appsFlyer, firebase, extraAttribution };
    using AdCompletion = std::function<void(bool rewarded)>;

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
};

}  // namespace sdk
