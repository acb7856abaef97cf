#include "adapters/RewardedAdAdapter.h"

#include <utility>

#include "adapters/AdapterValues.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "platform/partners/AdsClient.h"
#include "platform/runtime/NotificationCenter.h"

namespace sdk {
namespace {

using json = nlohmann::json;
using namespace adapterValues;

constexpr const char* kMediationProvider = "max";

// When the app carries the social partner's ad network: no data-processing restrictions, and
// the advertiser may track. Without it, nothing.
void configureAdNetwork() {
    const std::string name = entryText(SDKConfig::shared().strings().adNetworkSettingsClassName);
    auto& registry = platform::ClassRegistry::shared();
    if (name.empty() || !registry.hasClass(name)) {
        return;
    }
    registry.perform(name, "setDataProcessingOptions:", {json::array()});
    registry.perform(name, "setAdvertiserTrackingEnabled:", {true});
}

}  // namespace

RewardedAdAdapter::RewardedAdAdapter(std::shared_ptr<platform::partners::AdsClient> client,
                                     ConsentSource consent)
    : client_(std::move(client)), consent_(std::move(consent)) {}

void RewardedAdAdapter::registerAs(const std::string& className,
                                   std::shared_ptr<RewardedAdAdapter> adapter,
                                   platform::ClassRegistry& registry) {
    registry.registerClass(
        className,
        {{"sdkVersion", [] { return std::string(platform::partners::AdsClient::kVersion); }},
         {"shared", [className] { return className; }},
         {"setUpWithSdkKey:adUnitId:options:",
          [adapter](const json& key, const json& unit, const json& devices) {
              adapter->setUp(text(key), text(unit), textList(devices));
          }},
         {"showRewardedAdWithCustomData:completion:",
          [adapter](const json& customData, const json& reply) {
              const std::string name = text(reply);
              adapter->show(text(customData), [name](bool rewarded) {
                  if (!name.empty()) {
                      platform::NotificationCenter::shared().post(name, rewarded);
                  }
              });
          }}});
}

void RewardedAdAdapter::setUp(const std::string& sdkKey, const std::string& adUnitId,
                              const std::vector<std::string>& testDevices) {
    if (setUp_ || adUnitId.empty()) {
        return;
    }
    setUp_ = true;
    configureAdNetwork();
    rewardedAd_ = client_->rewardedAd(adUnitId);
    rewardedAd_->setDelegate(weak_from_this());
    platform::partners::AdsClient::Configuration configuration;
    configuration.sdkKey = sdkKey;
    configuration.mediationProvider = kMediationProvider;
    configuration.testDeviceIds = testDevices;
    configuration.userConsent = consent_ ? consent_() : std::nullopt;
    std::weak_ptr<RewardedAdAdapter> weak = weak_from_this();
    client_->initialise(std::move(configuration), [weak](std::optional<platform::Error>) {
        if (auto self = weak.lock()) {
            self->loadRewardedAd();
        }
    });
}

void RewardedAdAdapter::loadRewardedAd() {
    if (rewardedAd_) {
        rewardedAd_->load();
    }
}

void RewardedAdAdapter::show(const std::string& customData, Completion completion) {
    if (completion_ || !rewardedAd_ || !rewardedAd_->isReady()) {
        // Another show is on the screen, or no ad is ready: this request ends here.
        if (completion) {
            completion(false);
        }
        return;
    }
    completion_ = std::move(completion);
    std::weak_ptr<RewardedAdAdapter> weak = weak_from_this();
    rewardedAd_->show(std::nullopt, customData, [weak](platform::partners::AdShowOutcome outcome) {
        if (auto self = weak.lock()) {
            self->finishShow(outcome);
        }
    });
}

void RewardedAdAdapter::finishShow(const platform::partners::AdShowOutcome& outcome) {
    Completion completion = std::move(completion_);
    completion_ = nullptr;
    if (!outcome.displayed) {
        loadRewardedAd();  // it failed to display: have the next one ready
    }
    if (completion) {
        completion(outcome.rewarded);
    }
}

void RewardedAdAdapter::adDidLoad(platform::partners::RewardedAd&) {
    retryAttempt_ = 0;
    backoff_.reset();
}

void RewardedAdAdapter::adDidFailToLoad(platform::partners::RewardedAd&, const platform::Error&) {
    ++retryAttempt_;
    std::weak_ptr<RewardedAdAdapter> weak = weak_from_this();
    retry_ = platform::MainLoop::shared().schedule(backoff_.next(), [weak] {
        if (auto self = weak.lock()) {
            self->loadRewardedAd();
        }
    });
}

void RewardedAdAdapter::adDidHide(platform::partners::RewardedAd&) {
    loadRewardedAd();
}

}  // namespace sdk
