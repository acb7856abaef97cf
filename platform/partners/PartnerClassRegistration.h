#pragma once

#include <memory>
#include <string>

#include "platform/runtime/ClassRegistry.h"

namespace platform::partners {

class AdNetworkSettings;
class AdsClient;
class AnalyticsClient;
class AttributionClient;
class CommunityClient;
class SocialClient;

// Puts a client's operations in the runtime registry as the methods of a class of the
// configured name, so that whoever knows only the name can reach it; a name nobody registered
// means the partner is off. Arguments and answers are JSON. An operation that answers later
// takes the name of a notification as its last argument and posts its outcome there on the
// default notification centre (a null or empty name: no outcome is posted). The registry holds
// the client weakly: once it is gone its methods do nothing and answer null.
//
// Methods (arguments in brackets):
//   attribution: version, setUp(devKey, appId), start(reply) -> {"conversion"}, deviceId,
//                logEvent(name, values)
//   analytics:   version, configure, setLogLevel(level), logEvent(name, parameters),
//                measureConversion(phoneNumber), appInstanceId
//   social:      version, setAutoLogAppEvents(on), setAdvertiserIdCollection(on),
//                setProfileAutoUpdate(on), didFinishLaunching(options),
//                handleOpenUrl(url, options), activateApp, logIn(permissions, reply) ->
//                {"user_id", "name", "token", "auth_token", "nonce", "error", "cancelled"},
//                logOut, logEvent(name, parameters), logPurchase(amount, currency, parameters),
//                shareLink(link, reply) -> {"shared"}, openFriendFinder(reply) -> {"opened",
//                "error"}, isAppInstalled
//   community:   version, initialise(clientId, clientSecret), authorize(reply) -> {"cancelled",
//                "user_id", "token", "error"}, handleOpenUrl(url), isAppInstalled
//   ads:         version, initialise(configuration, reply) -> {"error"},
//                listenToRewardedAd(unit, notification) -> each event as {"unit", "event",
//                ...}, loadRewardedAd(unit), isRewardedAdReady(unit),
//                showRewardedAd(unit, placement, customData, reply) -> {"displayed",
//                "rewarded", "error"}
//   ad network settings: setDataProcessingOptions:(options),
//                setAdvertiserTrackingEnabled:(enabled)
class PartnerClassRegistration {
  public:
    static void add(const std::string& className, const std::shared_ptr<AttributionClient>& client,
                    ClassRegistry& registry = ClassRegistry::shared());
    static void add(const std::string& className, const std::shared_ptr<AnalyticsClient>& client,
                    ClassRegistry& registry = ClassRegistry::shared());
    static void add(const std::string& className, const std::shared_ptr<SocialClient>& client,
                    ClassRegistry& registry = ClassRegistry::shared());
    static void add(const std::string& className, const std::shared_ptr<CommunityClient>& client,
                    ClassRegistry& registry = ClassRegistry::shared());
    static void add(const std::string& className, const std::shared_ptr<AdsClient>& client,
                    ClassRegistry& registry = ClassRegistry::shared());
    static void add(const std::string& className,
                    const std::shared_ptr<AdNetworkSettings>& settings,
                    ClassRegistry& registry = ClassRegistry::shared());
};

}  // namespace platform::partners
