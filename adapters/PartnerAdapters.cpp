/*
 * Builds the partner clients from the configured paths and registers their adapters under the
 * configured class names, then connects the parts that use them. The bridges do not receive these
 * objects: they find the adapters through the class registry by the same configured names. The ads
 * client is shared by the network settings and the rewarded ad adapter, and one URL opener serves
 * the social and community sides. A static flag makes the whole installation run once.
 */
#include "adapters/PartnerAdapters.h"

#include <memory>
#include <utility>

#include "adapters/AnalyticsAdapter.h"
#include "adapters/AttributionAdapter.h"
#include "adapters/DeviceUrlOpener.h"
#include "adapters/PartnerBridges.h"
#include "adapters/RewardedAdAdapter.h"
#include "adapters/SocialAdapter.h"
#include "adapters/TrackingPartnerServices.h"
#include "core/session/DeviceInfoSource.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "platform/device/TrackingAuthorization.h"
#include "platform/partners/AdsClient.h"
#include "platform/partners/AnalyticsClient.h"
#include "platform/partners/AttributionClient.h"
#include "platform/partners/CommunityClient.h"
#include "platform/partners/PartnerClassRegistration.h"
#include "platform/partners/SocialClient.h"

namespace sdk {
namespace {

platform::partners::PartnerService::Settings settings(const std::string& partner,
                                                      const std::string& baseUrl,
                                                      const std::optional<std::string>& path) {
    // The path is appended as it is, with no separator added: "base" and "/ads" give "base/ads",
    // so the slash has to come from one of the two.
    return {partner, baseUrl + entryText(path), {}, {}};
}

// Consent is stated only when the player allowed tracking; otherwise it is left unsaid.
std::optional<bool> trackingConsent() {
    using Status = platform::TrackingAuthorization::Status;
    // Every status other than authorized gives nothing rather than false, so a denied request and
    // one never made look the same to the receiver.
    if (platform::TrackingAuthorization::shared().status() == Status::authorized) {
        return true;
    }
    return std::nullopt;
}

}  // namespace

void PartnerAdapters::install(const std::string& serverBaseUrl, TrackingHub::Hooks hooks,
                              SessionStore& sessions) {
    // A plain flag without a lock, which relies on the calls coming from the main thread. It is
    // set before the work starts, so a nested call would return early as well.
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    const CoreStringTable& strings = SDKConfig::shared().strings();
    AttributionAdapter::registerAs(
        entryText(strings.appsFlyerAdapterClassName),
        std::make_shared<platform::partners::AttributionClient>(
            settings("attribution", serverBaseUrl, strings.partnerAttributionPath)));
    AnalyticsAdapter::registerAs(entryText(strings.firebaseAdapterClassName),
                                 std::make_shared<platform::partners::AnalyticsClient>(settings(
                                     "analytics", serverBaseUrl, strings.partnerAnalyticsPath)));
    const auto ads = std::make_shared<platform::partners::AdsClient>(
        settings("ads", serverBaseUrl, strings.partnerAdsPath));
    platform::partners::PartnerClassRegistration::add(entryText(strings.adNetworkSettingsClassName),
                                                      ads->adNetworkSettings());
    // The consent function is passed, not its result, so the tracking status is read whenever the
    // function is called instead of being fixed at installation.
    RewardedAdAdapter::registerAs(entryText(strings.rewardedAdAdapterClassName),
                                  std::make_shared<RewardedAdAdapter>(ads, trackingConsent));

    // Given both to the clients and to their adapters, so the two sides open other apps in the
    // same way.
    const auto opener = std::make_shared<DeviceUrlOpener>();
    SocialAdapter::registerAs(
        entryText(strings.facebookAdapterClassName),
        std::make_shared<platform::partners::SocialClient>(
            platform::partners::SocialClient::Settings{
                settings("social", serverBaseUrl, strings.partnerSocialPath),
                entryText(strings.socialPartnerName), entryText(strings.socialPartnerAppScheme),
                entryText(strings.socialPartnerShareAddress),
                entryText(strings.socialPartnerFriendFinderAddress)},
            opener),
        opener);
    CommunityAdapter::registerAs(
        entryText(strings.vkAdapterClassName),
        std::make_shared<platform::partners::CommunityClient>(
            platform::partners::CommunityClient::Settings{
                settings("community", serverBaseUrl, strings.partnerCommunityPath),
                entryText(strings.communityPartnerName),
                entryText(strings.communityPartnerAppScheme)},
            opener),
        opener);

    TrackingHub::install(std::move(hooks), sessions);
    // The static holds a reference for the rest of the process, so the services live on whatever
    // the receiver keeps.
    static const auto services = std::make_shared<TrackingPartnerServices>();
    PartnerServices::install(services);
    // Captures nothing and asks the bridges on each call, so ids that appear after installation
    // are picked up. An id is an empty text while its adapter is absent or answers something other
    // than text.
    DeviceInfoSource::setPartnerIdSource([] {
        return DeviceInfoSource::PartnerIds{AppsFlyerBridge::appsFlyerUID(),
                                            FirebaseBridge::appInstanceId()};
    });
}

}  // namespace sdk
