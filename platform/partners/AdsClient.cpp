#include "platform/partners/AdsClient.h"

namespace platform::partners {

AdsClient::AdsClient(PartnerService::Settings settings)
    : service_(std::make_shared<PartnerService>(std::move(settings))),
      adNetworkSettings_(std::make_shared<AdNetworkSettings>(service_)) {}

void AdsClient::initialise(Configuration configuration, InitialisationCompletion completion) {
    nlohmann::json arguments{{"sdk_key", configuration.sdkKey},
                             {"mediation_provider", configuration.mediationProvider},
                             {"test_device_ids", configuration.testDeviceIds}};
    if (configuration.userConsent) {
        arguments["user_consent"] = *configuration.userConsent;
    }
    service_->call(
        "initialise", std::move(arguments),
        [initialised = initialised_, completion = std::move(completion)](PartnerReply reply) {
            *initialised = !reply.error;
            if (completion) {
                completion(reply.error);
            }
        });
}

std::shared_ptr<RewardedAd> AdsClient::rewardedAd(const std::string& unitId) {
    auto& ad = ads_[unitId];
    if (!ad) {
        ad = std::make_shared<RewardedAd>(unitId, service_,
                                          [initialised = initialised_] { return *initialised; });
    }
    return ad;
}

}  // namespace platform::partners
