#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/partners/AdNetworkSettings.h"
#include "platform/partners/PartnerService.h"
#include "platform/partners/RewardedAd.h"

namespace platform::partners {

// The ads partner's client: set up once with the app's key, then one rewarded ad per ad unit.
// Main thread.
class AdsClient {
  public:
    struct Configuration {
        std::string sdkKey;
        std::string mediationProvider;
        std::vector<std::string> testDeviceIds;
        std::optional<bool> userConsent;  // nothing: not stated
    };
    using InitialisationCompletion = std::function<void(std::optional<Error>)>;

    static constexpr const char* kVersion = "1.4.0";
    explicit AdsClient(PartnerService::Settings settings);

    // Tells the partner the configuration; the completion runs on the main loop when it has
    // answered (with why not, when it did not).
    void initialise(Configuration configuration, InitialisationCompletion completion);
    bool isInitialised() const { return *initialised_; }
    // The unit's rewarded ad, the same object for every call with that unit.
    std::shared_ptr<RewardedAd> rewardedAd(const std::string& unitId);

    // The settings of the social partner's ad network this client mediates.
    const std::shared_ptr<AdNetworkSettings>& adNetworkSettings() const {
        return adNetworkSettings_;
    }

    PartnerService& service() { return *service_; }

  private:
    std::shared_ptr<PartnerService> service_;
    std::shared_ptr<AdNetworkSettings> adNetworkSettings_;
    std::shared_ptr<bool> initialised_ = std::make_shared<bool>(false);
    std::map<std::string, std::shared_ptr<RewardedAd>> ads_;
};

}  // namespace platform::partners
