/*
 * Exposes partner clients as tables of named methods that take and return JSON, so a caller needs
 * no client type. Each table entry is a lambda wrapped by one template, which counts the lambda's
 * JSON parameters at compile time, locks a weak pointer on each call and turns the result into
 * JSON. Small converters replace values of the wrong type with empty ones before they reach a
 * client. Results that come later travel through a callback, which posts them under the
 * notification name the caller gave.
 */
#include "platform/partners/PartnerClassRegistration.h"

#include <map>
#include <span>
#include <type_traits>
#include <utility>

#include "platform/partners/AdNetworkSettings.h"
#include "platform/partners/AdsClient.h"
#include "platform/partners/AnalyticsClient.h"
#include "platform/partners/AttributionClient.h"
#include "platform/partners/CommunityClient.h"
#include "platform/partners/SocialClient.h"
#include "platform/runtime/JsonLookup.h"
#include "platform/runtime/NotificationCenter.h"

namespace platform::partners {
namespace {

using json = nlohmann::json;

// A value that is not a string becomes "", so get() is never asked for a type it would throw on. A
// client therefore can't tell a missing text from an empty one.
std::string text(const json& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

// Only a JSON true gives true: 1 and "true" both give false.
bool flag(const json& value) {
    return value.is_boolean() ? value.get<bool>() : false;
}

// Clients are handed an object whatever the caller passed; null, a list or a text becomes {}.
json objectOrEmpty(const json& value) {
    return value.is_object() ? value : json::object();
}

// Skips items that are not strings and keeps the order of the rest: ["a", 1, "b"] gives "a" and
// "b". A single string outside a list gives an empty list.
std::vector<std::string> texts(const json& value) {
    std::vector<std::string> list;
    if (value.is_array()) {
        for (const auto& item : value) {
            if (item.is_string()) {
                list.push_back(item.get<std::string>());
            }
        }
    }
    return list;
}

// The outcome is posted only for a non-empty string name, so a caller that wants no answer can
// pass null.
void reply(const json& notification, const json& outcome) {
    const std::string name = text(notification);
    if (!name.empty()) {
        NotificationCenter::shared().post(name, outcome);
    }
}

// Gives null when there is no error, so the "error" key is present either way and listeners test
// its value, not its presence. Only the message is passed on; domain and code are not.
json errorText(const std::optional<Error>& error) {
    return error ? json(error->message) : json(nullptr);
}

// The index serves only to repeat const json& once per element of the pack. F& is tested because
// the stored body is called as a non-const lvalue.
template <class Client, class F, std::size_t... I>
constexpr bool takesClientAnd(std::index_sequence<I...>) {
    return std::is_invocable_v<F&, Client&, decltype((void)I, std::declval<const json&>())...>;
}

// How many JSON arguments the body takes after the client (0 to 6).
template <class Client, class F>
constexpr std::size_t argumentCount() {
    // Tries the counts in rising order and keeps the first that fits. For a body taking the client
    // and two values, 0 and 1 fail, 2 is stored, and the larger counts are skipped because count
    // is no longer above the maximum.
    return []<std::size_t... N>(std::index_sequence<N...>) {
        // Starts one above the maximum, a value that can only remain if no count fits.
        std::size_t count = ClassMethod::maxArguments + 1;
        ((count > ClassMethod::maxArguments &&
                  takesClientAnd<Client, F>(std::make_index_sequence<N>())
              ? count = N
              : 0),
         ...);
        return count;
    }
    (std::make_index_sequence<ClassMethod::maxArguments + 1>());
}

// A method that runs the body with the client while it lives and answers null once it is gone.
template <class Client, class F>
ClassMethod with(const std::weak_ptr<Client>& weak, F body) {
    constexpr std::size_t count = argumentCount<Client, F>();
    // Stops the build for a body that takes something other than JSON values after the client, or
    // too many of them.
    static_assert(count <= ClassMethod::maxArguments, "a body takes the client and JSON values");
    // The lambda is mutable so that body is called as the non-const F& that argumentCount tested.
    // The span must hold at least count values, since the indices below are not checked.
    return ClassMethod(count, [weak, body](std::span<const json> arguments) mutable -> json {
        // The locked pointer is held until the body returns, so the client can't be destroyed in
        // the middle of a call.
        auto client = weak.lock();
        if (!client) {
            return nullptr;
        }
        return [&]<std::size_t... I>(std::index_sequence<I...>)->json {
            // A void result can't be passed to json(), so those bodies answer null, the same
            // answer as for a client that is gone. A caller can't tell the two apart.
            if constexpr (std::is_void_v<decltype(body(*client, arguments[I]...))>) {
                body(*client, arguments[I]...);
                return nullptr;
            } else {
                return json(body(*client, arguments[I]...));
            }
        }
        (std::make_index_sequence<count>());
    });
}

// Each rewarded-ad event as a notification.
class NotifyingAdDelegate : public RewardedAdDelegate {
  public:
    // One delegate serves one notification name; the events of an ad are told apart by the "event"
    // value.
    explicit NotifyingAdDelegate(std::string notification)
        : notification_(std::move(notification)) {}
    void adDidLoad(RewardedAd& ad) override { post(ad, "loaded"); }
    void adDidFailToLoad(RewardedAd& ad, const Error& error) override {
        post(ad, "failedToLoad", {{"error", error.message}});
    }
    void adDidDisplay(RewardedAd& ad) override { post(ad, "displayed"); }
    void adDidRewardUser(RewardedAd& ad, const AdReward& reward) override {
        post(ad, "rewarded", {{"label", reward.label}, {"amount", reward.amount}});
    }
    void adDidHide(RewardedAd& ad) override { post(ad, "hidden"); }

  private:
    // Unit and event are written after the extra values, so they win over an extra of the same
    // name. A reward, for example, is posted as label, amount, unit and "rewarded".
    void post(RewardedAd& ad, const char* event, json extra = json::object()) {
        extra["unit"] = ad.unitId();
        extra["event"] = event;
        NotificationCenter::shared().post(notification_, extra);
    }
    std::string notification_;
};

}  // namespace

void PartnerClassRegistration::add(const std::string& className,
                                   const std::shared_ptr<AttributionClient>& client,
                                   ClassRegistry& registry) {
    // Bodies must reach the client through their C& parameter. Capturing the shared pointer in one
    // of them would let the registry keep the client alive.
    const std::weak_ptr<AttributionClient> weak = client;
    using C = AttributionClient;
    // The version body ignores its client but still goes through with(), so it too answers null
    // once the client is gone.
    registry.registerClass(
        className,
        {{"version", with(weak, [](C&) { return std::string(C::kVersion); })},
         {"setUp", with(weak,
                        [](C& c, const json& key, const json& app) {
                            // Both values are set on each call, so leaving one out overwrites it
                            // with an empty text.
                            c.setDevKey(text(key));
                            c.setAppId(text(app));
                        })},
         {"start", with(weak,
                        [](C& c, const json& notification) {
                            // The notification is captured by value because the argument is a
                            // reference that is only good during this call, while the callback may
                            // run later.
                            c.start([notification](std::optional<json> conversion) {
                                // Having no conversion data is still reported, as {"conversion":
                                // null}.
                                reply(notification, {{"conversion", conversion.value_or(nullptr)}});
                            });
                        })},
         {"deviceId", with(weak, [](C& c) { return c.deviceId(); })},
         {"logEvent", with(weak, [](C& c, const json& name, const json& values) {
              // The event is logged even if the values are unusable; it then carries an empty
              // object.
              c.logEvent(text(name), objectOrEmpty(values));
          })}});
}

void PartnerClassRegistration::add(const std::string& className,
                                   const std::shared_ptr<AnalyticsClient>& client,
                                   ClassRegistry& registry) {
    const std::weak_ptr<AnalyticsClient> weak = client;
    using C = AnalyticsClient;
    registry.registerClass(
        className,
        {{"version", with(weak, [](C&) { return std::string(C::kVersion); })},
         {"configure", with(weak, [](C& c) { c.configure(); })},
         {"setLogLevel", with(weak,
                              [](C& c, const json& level) {
                                  // The range is tested on the JSON number before it is narrowed
                                  // to int and cast, so the enum gets only 0 to 3. Other input,
                                  // such as 4, -1, 2.0 or "2", leaves the level as it was.
                                  if (level.is_number_integer() && level >= 0 && level <= 3) {
                                      c.setLogLevel(static_cast<C::LogLevel>(level.get<int>()));
                                  }
                              })},
         {"logEvent", with(weak,
                           [](C& c, const json& name, const json& parameters) {
                               c.logEvent(text(name), objectOrEmpty(parameters));
                           })},
         {"measureConversion",
          with(weak, [](C& c, const json& phone) { c.measureConversion(text(phone)); })},
         {"appInstanceId", with(weak, [](C& c) { return c.appInstanceId(); })}});
}

void PartnerClassRegistration::add(const std::string& className,
                                   const std::shared_ptr<SocialClient>& client,
                                   ClassRegistry& registry) {
    const std::weak_ptr<SocialClient> weak = client;
    using C = SocialClient;
    registry.registerClass(
        className,
        {{"version", with(weak, [](C&) { return std::string(C::kVersion); })},
         {"setAutoLogAppEvents",
          with(weak, [](C& c, const json& on) { c.setAutoLogAppEvents(flag(on)); })},
         {"setAdvertiserIdCollection",
          with(weak, [](C& c, const json& on) { c.setAdvertiserIdCollection(flag(on)); })},
         {"setProfileAutoUpdate",
          with(weak, [](C& c, const json& on) { c.setProfileAutoUpdate(flag(on)); })},
         {"didFinishLaunching",
          with(weak,
               [](C& c, const json& options) { c.didFinishLaunching(objectOrEmpty(options)); })},
         {"handleOpenUrl", with(weak,
                                [](C& c, const json& url, const json& options) {
                                    // The client's own result becomes the method's answer, so the
                                    // caller learns it at once and needs no notification.
                                    return c.handleOpenUrl(text(url), objectOrEmpty(options));
                                })},
         {"activateApp", with(weak, [](C& c) { c.activateApp(); })},
         {"logIn", with(weak,
                        [](C& c, const json& permissions, const json& notification) {
                            // The outcome is posted whether the login succeeded, failed or was
                            // cancelled, with the same seven keys, so one listener can handle them
                            // all.
                            c.logIn(texts(permissions), [notification](SocialLoginResult r) {
                                reply(notification, {{"user_id", r.userId},
                                                     {"name", r.name},
                                                     {"token", r.token},
                                                     {"auth_token", r.authToken},
                                                     {"nonce", r.nonce},
                                                     {"error", errorText(r.error)},
                                                     {"cancelled", r.cancelled}});
                            });
                        })},
         {"logOut", with(weak, [](C& c) { c.logOut(); })},
         {"logEvent", with(weak,
                           [](C& c, const json& name, const json& parameters) {
                               c.logEvent(text(name), objectOrEmpty(parameters));
                           })},
         {"logPurchase",
          with(weak,
               [](C& c, const json& amount, const json& currency, const json& parameters) {
                   // Accepts whole and fractional numbers, so 5 becomes 5.0. A text such as "5" is
                   // not parsed: the purchase is still logged, with amount 0.
                   c.logPurchase(amount.is_number() ? amount.get<double>() : 0, text(currency),
                                 objectOrEmpty(parameters));
               })},
         {"shareLink", with(weak,
                            [](C& c, const json& link, const json& notification) {
                                // The answer carries only whether the link was shared; this
                                // callback receives no error to pass on.
                                c.shareLink(text(link), [notification](bool shared) {
                                    reply(notification, {{"shared", shared}});
                                });
                            })},
         {"openFriendFinder",
          with(weak,
               [](C& c, const json& notification) {
                   // Both values are posted together, so a listener can read the reason when
                   // "opened" is false.
                   c.openFriendFinder([notification](bool opened, std::optional<Error> error) {
                       reply(notification, {{"opened", opened}, {"error", errorText(error)}});
                   });
               })},
         {"isAppInstalled", with(weak, [](C& c) { return c.isAppInstalled(); })}});
}

void PartnerClassRegistration::add(const std::string& className,
                                   const std::shared_ptr<CommunityClient>& client,
                                   ClassRegistry& registry) {
    const std::weak_ptr<CommunityClient> weak = client;
    using C = CommunityClient;
    registry.registerClass(
        className, {{"version", with(weak, [](C&) { return std::string(C::kVersion); })},
                    {"initialise",
                     with(weak, [](C& c, const json& id,
                                   const json& secret) { c.initialise(text(id), text(secret)); })},
                    {"authorize", with(weak,
                                       [](C& c, const json& notification) {
                                           c.authorize([notification](CommunityLoginResult r) {
                                               // The error goes in as the result holds it, without
                                               // errorText, unlike in the social login.
                                               reply(notification, {{"cancelled", r.cancelled},
                                                                    {"user_id", r.userId},
                                                                    {"token", r.token},
                                                                    {"error", r.error}});
                                           });
                                       })},
                    {"handleOpenUrl",
                     with(weak, [](C& c, const json& url) { return c.handleOpenUrl(text(url)); })},
                    {"isAppInstalled", with(weak, [](C& c) { return c.isAppInstalled(); })}});
}

void PartnerClassRegistration::add(const std::string& className,
                                   const std::shared_ptr<AdsClient>& client,
                                   ClassRegistry& registry) {
    const std::weak_ptr<AdsClient> weak = client;
    using C = AdsClient;
    // The listeners stay as long as the registration: the ads keep them weakly.
    auto listeners =
        std::make_shared<std::map<std::string, std::shared_ptr<NotifyingAdDelegate>>>();
    // Only the listenToRewardedAd body captures the map, so the map lives in the registered method
    // and not in the client. The other ad methods work without a listener.
    registry.registerClass(
        className,
        {{"version", with(weak, [](C&) { return std::string(C::kVersion); })},
         {"initialise",
          with(weak,
               [](C& c, const json& configuration, const json& notification) {
                   // Built afresh for each call, so nothing carries over from an earlier one.
                   // Texts of the wrong type become empty, and unusable device ids are left out.
                   C::Configuration settings;
                   settings.sdkKey = text(valueAt(configuration, "sdk_key"));
                   settings.mediationProvider = text(valueAt(configuration, "mediation_provider"));
                   settings.testDeviceIds = texts(valueAt(configuration, "test_device_ids"));
                   const auto& consent = valueAt(configuration, "user_consent");
                   // Consent is set only from a real boolean. Using flag() here would turn an
                   // unanswered question into a refusal; this way the default of the configuration
                   // stands.
                   if (consent.is_boolean()) {
                       settings.userConsent = consent.get<bool>();
                   }
                   // Success is posted too, as {"error": null}, so a listener hears when the
                   // set-up has ended either way.
                   c.initialise(std::move(settings), [notification](std::optional<Error> error) {
                       reply(notification, {{"error", errorText(error)}});
                   });
               })},
         {"listenToRewardedAd", with(weak,
                                     [listeners](C& c, const json& unit, const json& notification) {
                                         auto listener = std::make_shared<NotifyingAdDelegate>(
                                             text(notification));
                                         // The ad gets the new listener before the map takes it
                                         // over, since the move leaves the local pointer empty.
                                         // Listening again for the same unit replaces the map
                                         // entry, which releases the old listener only once the ad
                                         // has the new one.
                                         c.rewardedAd(text(unit))->setDelegate(listener);
                                         (*listeners)[text(unit)] = std::move(listener);
                                     })},
         {"loadRewardedAd",
          with(weak, [](C& c, const json& unit) { c.rewardedAd(text(unit))->load(); })},
         {"isRewardedAdReady",
          with(weak, [](C& c, const json& unit) { return c.rewardedAd(text(unit))->isReady(); })},
         {"showRewardedAd", with(weak, [](C& c, const json& unit, const json& placement,
                                          const json& customData, const json& notification) {
              // A placement that is not a string is passed as no placement, while "" is passed as
              // an empty one. Custom data has no such distinction: anything but a string becomes
              // "".
              c.rewardedAd(text(unit))
                  ->show(placement.is_string() ? std::optional<std::string>(text(placement))
                                               : std::nullopt,
                         text(customData), [notification](AdShowOutcome outcome) {
                             // Reports the end of this one show, apart from the events a listener
                             // gets, so a caller can follow a show without having called
                             // listenToRewardedAd.
                             reply(notification, {{"displayed", outcome.displayed},
                                                  {"rewarded", outcome.rewarded},
                                                  {"error", errorText(outcome.error)}});
                         });
          })}});
}

void PartnerClassRegistration::add(const std::string& className,
                                   const std::shared_ptr<AdNetworkSettings>& settings,
                                   ClassRegistry& registry) {
    const std::weak_ptr<AdNetworkSettings> weak = settings;
    using C = AdNetworkSettings;
    // The colon is part of each registered name, so a lookup without it does not match. There is
    // no version method in this table.
    registry.registerClass(
        className,
        {{"setDataProcessingOptions:",
          with(weak,
               [](C& c, const json& options) { c.setDataProcessingOptions(texts(options)); })},
         {"setAdvertiserTrackingEnabled:", with(weak, [](C& c, const json& enabled) {
              // Anything but a JSON true turns the setting off, including a missing value.
              c.setAdvertiserTrackingEnabled(flag(enabled));
          })}});
}

}  // namespace platform::partners
