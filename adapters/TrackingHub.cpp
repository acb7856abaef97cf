#include "adapters/TrackingHub.h"

#include <mutex>
#include <utility>

#include "adapters/PartnerBridges.h"
#include "core/session/SessionStore.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/EmptyValue.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/config/SDKContext.h"
#include "platform/runtime/JsonLookup.h"
#include "platform/runtime/NotificationCenter.h"

namespace sdk {
namespace {

using json = nlohmann::json;

// The system's key for the application that asked to open the app.
constexpr const char* kSourceApplicationKey = "UIApplicationOpenURLOptionsSourceApplicationKey";

struct Installed {
    std::mutex mutex;
    TrackingHub::Hooks hooks;
    SessionStore* sessions = nullptr;
    platform::ObserverToken initObserver;
    platform::ObserverToken loginObserver;
};

Installed& installed() {
    static Installed* state = new Installed();  // observers stay for the life of the process
    return *state;
}

TrackingHub::Hooks hooks() {
    std::lock_guard lock(installed().mutex);
    return installed().hooks;
}

SessionStore* sessions() {
    std::lock_guard lock(installed().mutex);
    return installed().sessions;
}

std::optional<UserAccount> storedUser() {
    SessionStore* store = sessions();
    return store ? store->currentUser() : std::nullopt;
}

// The stored user's id and new-user flag, which is all that most reports need.
std::optional<SessionStore::UserIdentity> storedIdentity() {
    SessionStore* store = sessions();
    return store ? store->currentUserIdentity() : std::nullopt;
}

const FeatureSwitches& switches() {
    return SDKConfig::shared().featureSwitches();
}

const ServerStrings& serverStrings() {
    return SDKConfig::shared().serverStrings();
}

// What a report about the stored user reads: the user's id and whether the account is new, with
// the switches and server strings of the moment. Nothing without a stored user.
struct ReportedUser {
    std::string userId;
    bool isNewUser;
    const FeatureSwitches& on;
    const ServerStrings& strings;
};

std::optional<ReportedUser> reportedUser() {
    auto user = storedIdentity();
    if (!user) {
        return std::nullopt;
    }
    return ReportedUser{std::move(user->userId).value_or(""), user->isNewUser, switches(),
                        serverStrings()};
}

bool present(const std::optional<std::string>& text) {
    return isNotEmptyText(text);
}

// The source application of a set of options: {key: value}, or an empty object without one.
json sourceApplicationOptions(const json& options) {
    json forwarded = json::object();
    const json& source = platform::valueAt(options, kSourceApplicationKey);
    if (!source.is_null()) {
        forwarded[kSourceApplicationKey] = source;
    }
    return forwarded;
}

// The first element of a list of URL contexts ({"url", "options"} each), or null.
const json& firstContext(const json& contexts) {
    static const json none;
    return contexts.is_array() && !contexts.empty() ? contexts.front() : none;
}

}  // namespace

void TrackingHub::install(Hooks hooks, SessionStore& sessions) {
    Installed& state = installed();
    std::lock_guard lock(state.mutex);
    state.hooks = std::move(hooks);
    state.sessions = &sessions;
    if (!state.initObserver.isActive()) {
        state.initObserver = platform::NotificationCenter::shared().addObserver(
            SDKContext::sdkInitFinishedNotification(), handleInitNotification);
        state.loginObserver = platform::NotificationCenter::shared().addObserver(
            SDKContext::loginFinishedNotification(), handleLoginNotification);
    }
}

void TrackingHub::handleInitNotification(const json&) {
    const SDKConfig& config = SDKConfig::shared();
    // The store's state, not the notification's: a notification that arrives late does nothing.
    if (config.initState() != InitState::done) {
        return;
    }
    const FeatureSwitches& on = switches();
    const ServerStrings& strings = serverStrings();
    if (on.appsFlyerEnabled && present(strings.appsFlyerDevKey) &&
        present(strings.appsFlyerAppId)) {
        AppsFlyerBridge::setUpWithDevKey(*strings.appsFlyerDevKey, *strings.appsFlyerAppId,
                                         strings.appsFlyerStartValue);
    }
    if (on.firebaseEnabled && present(strings.firebaseLaunchEvent)) {
        FirebaseBridge::logEventNamed(*strings.firebaseLaunchEvent);
    }
    if (present(strings.vkClientId)) {
        VKBridge::setUpWithClientId(*strings.vkClientId, strings.vkClientSecret);
    }
    if (on.extraAttributionEnabled && present(strings.extraAttributionToken)) {
        ExtraAttributionBridge::setUpWithToken(
            *strings.extraAttributionToken, strings.extraAttributionOption, [](const json& value) {
                if (auto upload = hooks().uploadAttributionValue) {
                    upload(value);
                }
            });
    }
    if (present(strings.rewardedAdSdkKey) && present(strings.rewardedAdUnitId)) {
        RewardedAdBridge::setUpWithSdkKey(*strings.rewardedAdSdkKey, *strings.rewardedAdUnitId,
                                          json::array());
    }
    if (config.channelPlatformMode()) {
        ChannelPlatformBridge::setLogoutHandler([] {
            if (auto end = hooks().endSession) {
                end();
            }
        });
        ChannelPlatformBridge::setUpWithChannelCode(entryText(strings.channelPlatformCode));
    }
    OptionalModuleBridge::startModule();
}

void TrackingHub::handleLoginNotification(const json&) {
    if (SDKConfig::shared().loginState() != LoginState::loggedIn) {
        return;
    }
    trackLogin();
    const auto user = storedUser();
    if (user && user->loginType == LoginTypes::kPhone && switches().firebaseEnabled) {
        FirebaseBridge::measureConversionWithPhoneNumber(entryText(user->phoneNumber));
    }
}

void TrackingHub::trackLogin() {
    const auto user = reportedUser();
    if (!user) {
        return;
    }
    if (user->on.facebookEnabled) {
        user->isNewUser ? FacebookBridge::logRegisterEvent() : FacebookBridge::logLoginEvent();
    }
    if (user->on.appsFlyerEnabled) {
        user->isNewUser ? AppsFlyerBridge::logRegisterWithUserId(user->userId)
                        : AppsFlyerBridge::logLoginWithUserId(user->userId);
    }
    if (user->on.firebaseEnabled) {
        user->isNewUser ? FirebaseBridge::logRegisterWithUserId(user->userId)
                        : FirebaseBridge::logLoginWithUserId(user->userId);
    }
    if (user->on.extraAttributionEnabled) {
        const auto& event = user->isNewUser ? user->strings.extraAttributionRegisterEvent
                                            : user->strings.extraAttributionLoginEvent;
        if (present(event)) {
            user->isNewUser ? ExtraAttributionBridge::logRegisterEvent(*event, user->userId)
                            : ExtraAttributionBridge::logLoginEvent(*event, user->userId);
        }
    }
}

void TrackingHub::didFinishLaunching(const json& launchOptions, const json& connectionOptions) {
    json options = launchOptions;
    if (options.is_null() && !connectionOptions.is_null()) {
        options = sourceApplicationOptions(connectionOptions);
    }
    FacebookBridge::handleApplicationLaunchOptions(options);
    FirebaseBridge::handleApplicationLaunchOptions(options);
}

bool TrackingHub::handleOpenURL(const std::optional<std::string>& url, const json& options,
                                const json& urlContexts) {
    const json& context = firstContext(urlContexts);
    json forwarded = options;
    if (forwarded.is_null() && !context.is_null()) {
        forwarded = sourceApplicationOptions(platform::valueAt(context, "options"));
    }
    std::optional<std::string> target = url;
    if (!target && !context.is_null()) {
        const json& contextUrl = platform::valueAt(context, "url");
        if (contextUrl.is_string()) {
            target = contextUrl.get<std::string>();
        }
    }
    FacebookBridge::handleApplicationOpenURL(target, forwarded);
    VKBridge::handleApplicationOpenURL(target, forwarded);
    return true;
}

void TrackingHub::trackPayStart() {
    const auto user = reportedUser();
    if (!user) {
        return;
    }
    if (user->on.facebookEnabled && present(user->strings.facebookPayStartEvent)) {
        FacebookBridge::logEventUserId(*user->strings.facebookPayStartEvent, user->userId);
    }
    if (user->on.appsFlyerEnabled && present(user->strings.appsFlyerPayStartEvent)) {
        AppsFlyerBridge::logEventUserId(*user->strings.appsFlyerPayStartEvent, user->userId);
    }
    if (user->on.firebaseEnabled && present(user->strings.firebasePayStartEvent)) {
        FirebaseBridge::logEventUserId(*user->strings.firebasePayStartEvent, user->userId);
    }
    if (user->on.extraAttributionEnabled && present(user->strings.extraAttributionPayStartEvent)) {
        ExtraAttributionBridge::logEventUserId(*user->strings.extraAttributionPayStartEvent,
                                               user->userId);
    }
}

void TrackingHub::trackPurchase(const std::string& order, const std::string& currency,
                                double price) {
    const auto user = reportedUser();
    if (!user) {
        return;
    }
    if (user->on.facebookEnabled && present(user->strings.facebookPurchaseEvent)) {
        // The configured name only gates the report; the partner's purchase has its own name.
        FacebookBridge::logPurchaseWithOrder(order, currency, price);
    }
    if (user->on.appsFlyerEnabled && present(user->strings.appsFlyerPurchaseEvent)) {
        AppsFlyerBridge::logPurchaseEvent(*user->strings.appsFlyerPurchaseEvent, order, currency,
                                          price);
    }
    if (user->on.firebaseEnabled && present(user->strings.firebasePurchaseEvent)) {
        FirebaseBridge::logPurchaseEvent(*user->strings.firebasePurchaseEvent, order, currency,
                                         price);
    }
    if (user->on.extraAttributionEnabled && present(user->strings.extraAttributionPurchaseEvent)) {
        ExtraAttributionBridge::logPurchaseEvent(*user->strings.extraAttributionPurchaseEvent,
                                                 order, currency, price, user->userId);
    }
}

namespace {

// The user id when a user is stored, the switch is on and the name is not empty.
std::optional<std::string> customEventUser(bool enabled, const std::string& name) {
    if (!enabled || isEmptyText(name)) {
        return std::nullopt;
    }
    auto user = storedIdentity();
    return user ? std::optional(std::move(user->userId).value_or("")) : std::nullopt;
}

}  // namespace

void TrackingHub::trackFacebookEvent(const std::string& name, const json& params) {
    if (auto userId = customEventUser(switches().facebookEnabled, name)) {
        FacebookBridge::logEventUserIdParams(name, *userId, params);
    }
}

void TrackingHub::trackAppsFlyerEvent(const std::string& name, const json& params) {
    if (auto userId = customEventUser(switches().appsFlyerEnabled, name)) {
        AppsFlyerBridge::logEventParamsUserId(name, params, *userId);
    }
}

void TrackingHub::trackFirebaseEvent(const std::string& name, const json& params) {
    if (auto userId = customEventUser(switches().firebaseEnabled, name)) {
        FirebaseBridge::logEventParamsUserId(name, params, *userId);
    }
}

void TrackingHub::trackExtraAttributionEvent(const std::string& name, const json& params) {
    if (auto userId = customEventUser(switches().extraAttributionEnabled, name)) {
        ExtraAttributionBridge::logEventParamsUserId(name, params, *userId);
    }
}

}  // namespace sdk
