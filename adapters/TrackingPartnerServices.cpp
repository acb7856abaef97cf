#include "adapters/TrackingPartnerServices.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "adapters/PartnerBridges.h"
#include "adapters/TrackingHub.h"

namespace sdk {

void TrackingPartnerServices::didFinishLaunching(const nlohmann::json& launchOptions,
                                                 const nlohmann::json& connectionOptions) {
    TrackingHub::didFinishLaunching(launchOptions, connectionOptions);
}

bool TrackingPartnerServices::handleOpenURL(const std::string& url, const nlohmann::json& options,
                                            const nlohmann::json& urlContexts) {
    return TrackingHub::handleOpenURL(url.empty() ? std::nullopt : std::optional(url), options,
                                      urlContexts);
}

void TrackingPartnerServices::reportPayStart(const PayRequest&) {
    TrackingHub::trackPayStart();
}

void TrackingPartnerServices::reportPurchase(const std::string& serverOrderNumber,
                                             const std::string& currency, double price) {
    TrackingHub::trackPurchase(serverOrderNumber, currency, price);
}

void TrackingPartnerServices::trackEvent(Tracker tracker, const std::string& name,
                                         const nlohmann::json& params) {
    switch (tracker) {
        case Tracker::facebook:
            TrackingHub::trackFacebookEvent(name, params);
            break;
        case Tracker::appsFlyer:
            TrackingHub::trackAppsFlyerEvent(name, params);
            break;
        case Tracker::firebase:
            TrackingHub::trackFirebaseEvent(name, params);
            break;
        case Tracker::extraAttribution:
            TrackingHub::trackExtraAttributionEvent(name, params);
            break;
    }
}

void TrackingPartnerServices::showRewardedAd(const std::string& customData,
                                             AdCompletion completion) {
    RewardedAdBridge::showRewardedAdWithCustomData(customData, std::move(completion));
}

}  // namespace sdk
