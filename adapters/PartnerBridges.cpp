/*
 * Gives typed C++ functions to each partner's adapter and turns their arguments into named
 * operations with JSON values. Every bridge class owns one lasting AdapterBridge, so the lookups
 * it keeps are separate from the others'. Where an adapter answers later, the function first
 * registers a reply name, then sends that name as an argument, and the adapter's notification
 * brings the answer back to the handler. Replies are read leniently: a field of the wrong type
 * counts as missing. What a caller hears when the adapter is absent differs from function to
 * function.
 */
#include "adapters/PartnerBridges.h"

#include <memory>
#include <mutex>
#include <utility>

#include "adapters/ReplyNotification.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "platform/runtime/JsonLookup.h"
#include "platform/runtime/NotificationCenter.h"

namespace sdk {
namespace {

using json = nlohmann::json;
using Found = AdapterBridge::FoundMessage;
using Target = AdapterBridge::Target;

// A missing text is sent as null instead of being dropped, because arguments are matched by
// position.
json orNull(const std::optional<std::string>& text) {
    return text ? json(*text) : json();
}

// An absent adapter, a null answer and an answer of another type all become an empty text, so the
// caller cannot tell them apart.
std::string textAnswer(const std::optional<json>& answer) {
    return answer && answer->is_string() ? answer->get<std::string>() : std::string();
}

// Keeps an empty text apart from a missing one: "" stays a present value, while null or a number
// gives nothing.
std::optional<std::string> optionalText(const json& answer, const char* key) {
    const json& value = platform::valueAt(answer, key);
    return value.is_string() ? std::optional(value.get<std::string>()) : std::nullopt;
}

// Only a JSON true counts; 1 or "true" reads as false.
bool boolAnswer(const std::optional<json>& answer) {
    return answer && answer->is_boolean() && answer->get<bool>();
}

// One lasting reply name whose handler a later set-up replaces, so that set-up can run again
// without a second observer answering the same adapter.
class HandlerSlot {
  public:
    using Handler = std::function<void(const json&)>;
    // Returns the same name on each call and swaps only the handler. After set-ups with handlers A
    // and then B, a reply to that name reaches B alone, even if the adapter still answers the
    // first set-up. The name is never reassigned, so the returned reference stays valid as long as
    // the slot does.
    const std::string& replace(Handler handler) {
        std::lock_guard lock(mutex_);
        handler_ = std::make_shared<const Handler>(std::move(handler));
        return name_;
    }

  private:
    std::mutex mutex_;
    std::shared_ptr<const Handler> handler_;
    // Has to stay declared after the mutex and the handler: members are initialised in declaration
    // order, and the observer registered here uses both. It also captures this, so a slot must
    // outlive its observer; the slots in use are function statics for that reason.
    std::string name_ = ReplyNotification::lasting([this](const json& reply) {
        std::shared_ptr<const Handler> handler;
        {
            std::lock_guard lock(mutex_);
            // Copied under the lock and called after it is released, so a handler may call replace
            // itself without a deadlock. The shared pointer keeps the running handler alive when
            // it is replaced meanwhile.
            handler = handler_;
        }
        if (handler && *handler) {
            (*handler)(reply);
        }
    });
};

}  // namespace

AdapterBridge& FirebaseBridge::bridge() {
    // A function static is created on first use, safely between threads, and stays for the
    // process, which is what lets the kept lookups and the log-once flag do their work.
    static AdapterBridge instance({&CoreStringTable::firebaseAdapterClassName,
                                   &CoreStringTable::firebaseLogTag, Found::version,
                                   Target::theClass});
    return instance;
}
void FirebaseBridge::handleApplicationLaunchOptions(const json& options) {
    // Null fills the application's place. The argument cannot be left out, since the operation
    // takes two, and the analytics adapter reads neither of them.
    bridge().send("handleApplication:launchOptions:", nullptr, options);
}
void FirebaseBridge::measureConversionWithPhoneNumber(const std::string& phoneNumber) {
    bridge().send("measureConversionWithPhoneNumber:", phoneNumber);
}
std::string FirebaseBridge::appInstanceId() {
    return textAnswer(bridge().send("appInstanceId"));
}
void FirebaseBridge::logEventNamed(const std::string& name) {
    bridge().send("logEventNamed:", name);
}
void FirebaseBridge::logLoginWithUserId(const std::string& userId) {
    bridge().send("logLoginWithUserId:", userId);
}
void FirebaseBridge::logRegisterWithUserId(const std::string& userId) {
    bridge().send("logRegisterWithUserId:", userId);
}
void FirebaseBridge::logEventUserId(const std::string& name, const std::string& userId) {
    bridge().send("logEvent:userId:", name, userId);
}
void FirebaseBridge::logPurchaseEvent(const std::string& name, const std::string& order,
                                      const std::string& currency, double price) {
    // The price goes out as a JSON number; the adapter leaves the value out of the event if it
    // gets anything else.
    bridge().send("logPurchaseEvent:order:currency:price:", name, order, currency, price);
}
void FirebaseBridge::logEventParamsUserId(const std::string& name, const json& params,
                                          const std::string& userId) {
    bridge().send("logEvent:params:userId:", name, params, userId);
}

AdapterBridge& AppsFlyerBridge::bridge() {
    static AdapterBridge instance({&CoreStringTable::appsFlyerAdapterClassName,
                                   &CoreStringTable::appsFlyerLogTag, Found::version,
                                   Target::theClass});
    return instance;
}
void AppsFlyerBridge::setUpWithDevKey(const std::string& devKey, const std::string& appId,
                                      const std::optional<std::string>& startValue) {
    // Without a start value the adapter receives null, still starts its client, and logs no event
    // when the conversion arrives.
    bridge().send("setUpWithDevKey:appId:value:", devKey, appId, orNull(startValue));
}
std::string AppsFlyerBridge::appsFlyerUID() {
    return textAnswer(bridge().send("appsFlyerUID"));
}
void AppsFlyerBridge::logLoginWithUserId(const std::string& userId) {
    bridge().send("logLoginWithUserId:", userId);
}
void AppsFlyerBridge::logRegisterWithUserId(const std::string& userId) {
    bridge().send("logRegisterWithUserId:", userId);
}
void AppsFlyerBridge::logEventUserId(const std::string& name, const std::string& userId) {
    bridge().send("logEvent:userId:", name, userId);
}
void AppsFlyerBridge::logPurchaseEvent(const std::string& name, const std::string& order,
                                       const std::string& currency, double price) {
    bridge().send("logPurchaseEvent:order:currency:price:", name, order, currency, price);
}
void AppsFlyerBridge::logEventParamsUserId(const std::string& name, const json& params,
                                           const std::string& userId) {
    bridge().send("logEvent:params:userId:", name, params, userId);
}

AdapterBridge& ExtraAttributionBridge::bridge() {
    // The configured class is asked for its shared instance, and the operations go to the name it
    // answers. If that name is empty or not registered, the bridge counts as absent.
    static AdapterBridge instance({&CoreStringTable::extraAttributionAdapterClassName,
                                   &CoreStringTable::extraAttributionLogTag, Found::version,
                                   Target::sharedInstance});
    return instance;
}
void ExtraAttributionBridge::setUpWithToken(const std::string& token,
                                            const std::optional<std::string>& option,
                                            Callback callback) {
    // Checked before the slot exists, so an absent adapter leaves no observer behind. The callback
    // is then dropped without being called.
    if (!bridge().isPresent()) {
        return;
    }
    static HandlerSlot slot;
    // The handler is in place before the send, so a reply posted while the operation still runs is
    // not lost.
    const std::string reply = slot.replace(std::move(callback));
    bridge().send("setUpWithToken:option:callback:", token, orNull(option), reply);
}
void ExtraAttributionBridge::logLoginEvent(const std::string& name, const std::string& userId) {
    bridge().send("logLoginEvent:userId:", name, userId);
}
void ExtraAttributionBridge::logRegisterEvent(const std::string& name, const std::string& userId) {
    bridge().send("logRegisterEvent:userId:", name, userId);
}
void ExtraAttributionBridge::logEventUserId(const std::string& name, const std::string& userId) {
    bridge().send("logEvent:userId:", name, userId);
}
void ExtraAttributionBridge::logPurchaseEvent(const std::string& name, const std::string& order,
                                              const std::string& currency, double price,
                                              const std::string& userId) {
    // The user id comes last here and is part of the operation's name; the other attribution
    // bridge sends its purchases without one.
    bridge().send("logPurchaseEvent:order:currency:price:userId:", name, order, currency, price,
                  userId);
}
void ExtraAttributionBridge::logEventParamsUserId(const std::string& name, const json& params,
                                                  const std::string& userId) {
    bridge().send("logEvent:params:userId:", name, params, userId);
}

AdapterBridge& FacebookBridge::bridge() {
    static AdapterBridge instance({&CoreStringTable::facebookAdapterClassName,
                                   &CoreStringTable::facebookLogTag, Found::version,
                                   Target::theClass});
    return instance;
}
void FacebookBridge::handleApplicationLaunchOptions(const json& options) {
    bridge().send("handleApplication:launchOptions:", nullptr, options);
}
bool FacebookBridge::handleApplicationOpenURL(const std::optional<std::string>& url,
                                              const json& options) {
    // False covers both an absent adapter and one that did not handle the address, so the caller
    // can offer it elsewhere.
    return boolAnswer(
        bridge().send("handleApplication:openURL:options:", nullptr, orNull(url), options));
}
void FacebookBridge::loginFromViewController(LoginHandler handler) {
    // Without an adapter the handler is called at once, inside this call, with a cancelled login
    // and no error text. With one, the answer comes through the reply.
    if (!bridge().isPresent()) {
        SocialLogin cancelled;
        cancelled.cancelled = true;
        if (handler) {
            handler(cancelled);
        }
        return;
    }
    // Registered for a single answer, with the handler copied into it. Fields missing from the
    // answer stay unset, so {"user_id": "7"} gives a login with that id, no token, no error and
    // not cancelled.
    const std::string reply = ReplyNotification::once([handler](const json& answer) {
        SocialLogin login;
        login.userId = optionalText(answer, "user_id");
        login.name = optionalText(answer, "name");
        login.token = optionalText(answer, "token");
        login.authToken = optionalText(answer, "auth_token");
        login.nonce = optionalText(answer, "nonce");
        login.error = optionalText(answer, "error");
        const json& cancelled = platform::valueAt(answer, "cancelled");
        login.cancelled = cancelled.is_boolean() && cancelled.get<bool>();
        if (handler) {
            handler(login);
        }
    });
    // Null stands in the view controller's place, and the handler travels as the reply's name
    // because the arguments are JSON and cannot hold a function.
    bridge().send("loginFromViewController:handler:", nullptr, reply);
}
void FacebookBridge::openPage(const std::string& pageId) {
    bridge().send("openPage:", pageId);
}
void FacebookBridge::openFriendFinderWithHandler(FriendFinderHandler handler) {
    // Unlike the login, an absent adapter ends this silently: the handler is not called.
    if (!bridge().isPresent()) {
        return;
    }
    const std::string reply = ReplyNotification::once([handler](const json& answer) {
        const json& opened = platform::valueAt(answer, "opened");
        if (handler) {
            // An answer of {"opened": true} gives true and no error; one without a boolean there
            // gives false with whatever error text it holds.
            handler(opened.is_boolean() && opened.get<bool>(), optionalText(answer, "error"));
        }
    });
    bridge().send("openFriendFinderWithHandler:", reply);
}
void FacebookBridge::shareLink(const std::string& link) {
    // The trailing null is the view controller's place, as in the image share below.
    bridge().send("shareLink:fromViewController:", link, nullptr);
}
void FacebookBridge::shareImageURL(const std::string& imageURL) {
    bridge().send("shareImageURL:fromViewController:", imageURL, nullptr);
}
void FacebookBridge::logLoginEvent() {
    bridge().send("logLoginEvent");
}
void FacebookBridge::logRegisterEvent() {
    bridge().send("logRegisterEvent");
}
void FacebookBridge::logEventUserId(const std::string& name, const std::string& userId) {
    bridge().send("logEvent:userId:", name, userId);
}
void FacebookBridge::logPurchaseWithOrder(const std::string& order, const std::string& currency,
                                          double price) {
    bridge().send("logPurchaseWithOrder:currency:price:", order, currency, price);
}
void FacebookBridge::logEventUserIdParams(const std::string& name, const std::string& userId,
                                          const json& params) {
    // The user id goes before the parameters here, while the analytics and attribution bridges
    // send it after them. The order has to follow the operation's name, since nothing else tells
    // the values apart.
    bridge().send("logEvent:userId:params:", name, userId, params);
}

AdapterBridge& VKBridge::bridge() {
    // The text kind logs a fixed line when the adapter is found, without asking it for its
    // version.
    static AdapterBridge instance({&CoreStringTable::vkAdapterClassName, &CoreStringTable::vkLogTag,
                                   Found::text, Target::theClass});
    return instance;
}
void VKBridge::setUpWithClientId(const std::string& clientId,
                                 const std::optional<std::string>& clientSecret) {
    bridge().send("setUpWithClientId:clientSecret:", clientId, orNull(clientSecret));
}
void VKBridge::loginFromViewController(LoginHandler handler) {
    if (!bridge().isPresent()) {
        if (handler) {
            // Here absence is an error and not a cancellation: cancelled is false, both ids are
            // empty, and the configured message says why. The handler runs inside this call.
            handler(CommunityLogin{
                false, "", "", entryText(SDKConfig::shared().dialogTexts().notLoggedInMessage)});
        }
        return;
    }
    const std::string reply = ReplyNotification::once([handler](const json& answer) {
        CommunityLogin login;
        const json& cancelled = platform::valueAt(answer, "cancelled");
        login.cancelled = cancelled.is_boolean() && cancelled.get<bool>();
        // Missing fields become empty texts, so an empty error means that none was given. A caller
        // has to look at cancelled and error before it uses the id and token.
        login.userId = optionalText(answer, "user_id").value_or("");
        login.token = optionalText(answer, "token").value_or("");
        login.error = optionalText(answer, "error").value_or("");
        if (handler) {
            handler(login);
        }
    });
    bridge().send("loginFromViewController:handler:", nullptr, reply);
}
void VKBridge::openCommunityPage(const std::string& communityId) {
    bridge().send("openCommunityPage:", communityId);
}
bool VKBridge::handleApplicationOpenURL(const std::optional<std::string>& url,
                                        const json& options) {
    return boolAnswer(
        bridge().send("handleApplication:openURL:options:", nullptr, orNull(url), options));
}

AdapterBridge& RewardedAdBridge::bridge() {
    static AdapterBridge instance({&CoreStringTable::rewardedAdAdapterClassName,
                                   &CoreStringTable::rewardedAdLogTag, Found::version,
                                   Target::sharedInstance});
    return instance;
}
void RewardedAdBridge::setUpWithSdkKey(const std::string& sdkKey, const std::string& adUnitId,
                                       const json& testDevices) {
    bridge().send("setUpWithSdkKey:adUnitId:options:", sdkKey, adUnitId, testDevices);
}
void RewardedAdBridge::showRewardedAdWithCustomData(const std::string& customData,
                                                    Completion completion) {
    // The completion hears false at once when there is no adapter, so a caller waiting for the
    // ad's outcome is not left hanging.
    if (!bridge().isPresent()) {
        if (completion) {
            completion(false);
        }
        return;
    }
    const std::string reply = ReplyNotification::once([completion](const json& answer) {
        if (completion) {
            // This reply is a bare boolean, not an object with fields; any other kind of answer
            // counts as no reward.
            completion(answer.is_boolean() && answer.get<bool>());
        }
    });
    // Nothing comes back only when the adapter is absent. An operation that answers null still
    // counts as sent, and its reply is awaited as usual.
    if (!bridge().send("showRewardedAdWithCustomData:completion:", customData, reply)) {
        // The adapter went away between the two lookups: the completion still hears its no.
        platform::NotificationCenter::shared().post(reply, false);
    }
}

AdapterBridge& ChannelPlatformBridge::bridge() {
    static AdapterBridge instance({&CoreStringTable::channelPlatformAdapterClassName,
                                   &CoreStringTable::channelPlatformLogTag, Found::text,
                                   Target::sharedInstance});
    return instance;
}
void ChannelPlatformBridge::setUpWithChannelCode(const std::string& code) {
    bridge().send("setUpWithChannelCode:", code);
}
void ChannelPlatformBridge::setLogoutHandler(std::function<void()> handler) {
    // With no adapter the handler is not stored, so it has to be set again if an adapter is
    // registered later.
    if (!bridge().isPresent()) {
        return;
    }
    static HandlerSlot slot;
    // The wrapper drops the reply's content, since the event alone matters. It is never empty
    // itself, so the slot calls it even when the given handler is empty, which makes the inner
    // check necessary.
    const std::string reply = slot.replace([handler = std::move(handler)](const json&) {
        if (handler) {
            handler();
        }
    });
    bridge().send("setLogoutHandler:", reply);
}
void ChannelPlatformBridge::loginWithHandler(
    std::function<void(const std::string& userId, const std::string& token)> handler) {
    // Returns without calling the handler, so a caller that must react to a missing platform has
    // to find that out in another way.
    if (!bridge().isPresent()) {
        return;
    }
    const std::string reply = ReplyNotification::once([handler](const json& answer) {
        if (handler) {
            // There is no error or cancelled value to pass on: an answer without these fields
            // arrives as two empty texts, which is how a failed login shows itself here.
            handler(optionalText(answer, "user_id").value_or(""),
                    optionalText(answer, "token").value_or(""));
        }
    });
    bridge().send("loginWithHandler:", reply);
}
void ChannelPlatformBridge::payWithProductId(const std::string& productId,
                                             const std::string& orderNumber,
                                             const std::string& productDescription,
                                             const std::string& price, const std::string& currency,
                                             const std::string& extraData) {
    // All six values are texts, the price included, whereas the purchase events of the other
    // bridges send it as a number. They are matched by position, so their order must follow the
    // operation's name.
    bridge().send("payWithProductId:orderNumber:productDescription:price:currency:extraData:",
                  productId, orderNumber, productDescription, price, currency, extraData);
}
void ChannelPlatformBridge::submitRoleInfoWithServerId(const std::string& serverId,
                                                       const std::string& serverName,
                                                       const std::string& roleId,
                                                       const std::string& roleName,
                                                       const std::string& roleLevel) {
    bridge().send("submitRoleInfoWithServerId:serverName:roleId:roleName:roleLevel:", serverId,
                  serverName, roleId, roleName, roleLevel);
}
void ChannelPlatformBridge::logout() {
    bridge().send("logout");
}

AdapterBridge& OptionalModuleBridge::bridge() {
    // Either the null tag or the none kind is enough to keep the first lookup out of the log.
    static AdapterBridge instance(
        {&CoreStringTable::optionalModuleAdapterClassName, nullptr, Found::none, Target::theClass});
    return instance;
}
void OptionalModuleBridge::startModule() {
    // The answer is ignored, so the caller does not learn whether a module was there to start.
    bridge().send("startModule");
}

}  // namespace sdk
