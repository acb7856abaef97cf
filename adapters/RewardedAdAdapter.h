#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/partners/RewardedAd.h"
#include "platform/runtime/Backoff.h"
#include "platform/runtime/ClassRegistry.h"
#include "platform/runtime/MainLoop.h"

namespace platform::partners {
class AdsClient;
}

namespace sdk {

// Keeps one rewarded ad of the configured unit loaded for the game: it loads once the ads
// client is set up, loads the next ad after each show, and retries a failed load after 2, 4, 8,
// 16, 32 and then every 64 seconds until one loads. Each show request gets exactly one answer:
// true when the reward was earned, false when the ad closed without it, could not show, or
// another show is still running. Main thread.
class RewardedAdAdapter : public platform::partners::RewardedAdDelegate,
                          public std::enable_shared_from_this<RewardedAdAdapter> {
  public:
    using Completion = std::function<void(bool rewarded)>;
    // What the consent flag of the set-up says; nothing leaves it unstated.
    using ConsentSource = std::function<std::optional<bool>()>;

    RewardedAdAdapter(std::shared_ptr<platform::partners::AdsClient> client, ConsentSource consent);

    // Registers the adapter's operations under the class name; `shared` answers that name, so
    // the bridge sends the instance's operations to the same class.
    static void registerAs(const std::string& className, std::shared_ptr<RewardedAdAdapter> adapter,
                           platform::ClassRegistry& registry = platform::ClassRegistry::shared());

    // Only the first set-up initialises the client; later ones (init ending again) keep it.
    void setUp(const std::string& sdkKey, const std::string& adUnitId,
               const std::vector<std::string>& testDevices);
    void loadRewardedAd();
    void show(const std::string& customData, Completion completion);

    // The delay before the next retry of a failed load.
    platform::Backoff::Duration nextRetryDelay() const { return backoff_.peek(); }
    int retryAttempt() const { return retryAttempt_; }

    void adDidLoad(platform::partners::RewardedAd&) override;
    void adDidFailToLoad(platform::partners::RewardedAd&, const platform::Error&) override;
    void adDidHide(platform::partners::RewardedAd&) override;

  private:
    void finishShow(const platform::partners::AdShowOutcome& outcome);

    std::shared_ptr<platform::partners::AdsClient> client_;
    ConsentSource consent_;
    std::shared_ptr<platform::partners::RewardedAd> rewardedAd_;
    bool setUp_ = false;
    int retryAttempt_ = 0;
    platform::Backoff backoff_{std::chrono::seconds(2), std::chrono::seconds(64)};
    platform::Timer retry_;
    Completion completion_;  // the running show's, empty when none runs
};

}  // namespace sdk
