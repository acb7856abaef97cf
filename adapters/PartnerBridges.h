#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "adapters/AdapterBridge.h"

namespace sdk {

// One bridge per partner module. Each finds its adapter by the configured class name and sends
// it the operation of the same name with the same arguments; without an adapter an operation
// does nothing and gives the fixed absent answer documented beside it. A handler reaches the
// adapter as the name of a notification it answers on (ReplyNotification). A bool answer is true
// only when an adapter was reached and said yes. Any thread.

class FirebaseBridge {
  public:
    static AdapterBridge& bridge();
    static void handleApplicationLaunchOptions(const nlohmann::json& options);
    static void measureConversionWithPhoneNumber(const std::string& phoneNumber);
    // Empty without an adapter.
    static std::string appInstanceId();
    static void logEventNamed(const std::string& name);
    static void logLoginWithUserId(const std::string& userId);
    static void logRegisterWithUserId(const std::string& userId);
    static void logEventUserId(const std::string& name, const std::string& userId);
    static void logPurchaseEvent(const std::string& name, const std::string& order,
                                 const std::string& currency, double price);
    static void logEventParamsUserId(const std::string& name, const nlohmann::json& params,
                                     const std::string& userId);
};

class AppsFlyerBridge {
  public:
    static AdapterBridge& bridge();
    static void setUpWithDevKey(const std::string& devKey, const std::string& appId,
                                const std::optional<std::string>& startValue);
    // Empty without an adapter.
    static std::string appsFlyerUID();
    static void logLoginWithUserId(const std::string& userId);
    static void logRegisterWithUserId(const std::string& userId);
    static void logEventUserId(const std::string& name, const std::string& userId);
    static void logPurchaseEvent(const std::string& name, const std::string& order,
                                 const std::string& currency, double price);
    static void logEventParamsUserId(const std::string& name, const nlohmann::json& params,
                                     const std::string& userId);
};

class ExtraAttributionBridge {
  public:
    using Callback = std::function<void(const nlohmann::json& value)>;
    static AdapterBridge& bridge();
    // The callback hears every value the adapter reports.
    static void setUpWithToken(const std::string& token, const std::optional<std::string>& option,
                               Callback callback);
    static void logLoginEvent(const std::string& name, const std::string& userId);
    static void logRegisterEvent(const std::string& name, const std::string& userId);
    static void logEventUserId(const std::string& name, const std::string& userId);
    static void logPurchaseEvent(const std::string& name, const std::string& order,
                                 const std::string& currency, double price,
                                 const std::string& userId);
    static void logEventParamsUserId(const std::string& name, const nlohmann::json& params,
                                     const std::string& userId);
};

// What a social sign-in came to; nothing in a field the partner did not give.
struct SocialLogin {
    std::optional<std::string> userId;
    std::optional<std::string> name;
    std::optional<std::string> token;
    std::optional<std::string> authToken;
    std::optional<std::string> nonce;
    std::optional<std::string> error;
    bool cancelled = false;
};

// What a community sign-in came to; a non-empty error text is a failure.
struct CommunityLogin {
    bool cancelled = false;
    std::string userId;
    std::string token;
    std::string error;
};

class FacebookBridge {
  public:
    using LoginHandler = std::function<void(const SocialLogin&)>;
    using FriendFinderHandler =
        std::function<void(bool opened, const std::optional<std::string>& error)>;
    static AdapterBridge& bridge();
    // Without an adapter the handler hears a cancellation at once.
    static void loginFromViewController(LoginHandler handler);
    static void openPage(const std::string& pageId);
    // Without an adapter the handler is not called.
    static void openFriendFinderWithHandler(FriendFinderHandler handler);
    static void shareLink(const std::string& link);
    static void shareImageURL(const std::string& imageURL);
    static void handleApplicationLaunchOptions(const nlohmann::json& options);
    // False without an adapter.
    static bool handleApplicationOpenURL(const std::optional<std::string>& url,
                                         const nlohmann::json& options);
    static void logLoginEvent();
    static void logRegisterEvent();
    static void logEventUserId(const std::string& name, const std::string& userId);
    static void logPurchaseWithOrder(const std::string& order, const std::string& currency,
                                     double price);
    static void logEventUserIdParams(const std::string& name, const std::string& userId,
                                     const nlohmann::json& params);
};

class VKBridge {
  public:
    using LoginHandler = std::function<void(const CommunityLogin&)>;
    static AdapterBridge& bridge();
    // Without an adapter the handler hears the not-logged-in text as its error at once.
    static void loginFromViewController(LoginHandler handler);
    static void openCommunityPage(const std::string& communityId);
    static void setUpWithClientId(const std::string& clientId,
                                  const std::optional<std::string>& clientSecret);
    // False without an adapter.
    static bool handleApplicationOpenURL(const std::optional<std::string>& url,
                                         const nlohmann::json& options);
};

class RewardedAdBridge {
  public:
    using Completion = std::function<void(bool rewarded)>;
    static AdapterBridge& bridge();
    static void setUpWithSdkKey(const std::string& sdkKey, const std::string& adUnitId,
                                const nlohmann::json& testDevices);
    // Without an adapter the completion hears false at once.
    static void showRewardedAdWithCustomData(const std::string& customData, Completion completion);
};

class ChannelPlatformBridge {
  public:
    static AdapterBridge& bridge();
    static void setUpWithChannelCode(const std::string& code);
    // The handler runs each time the channel platform ends the session.
    static void setLogoutHandler(std::function<void()> handler);
    // Without an adapter the handler is not called.
    static void loginWithHandler(
        std::function<void(const std::string& userId, const std::string& token)> handler);
    static void payWithProductId(const std::string& productId, const std::string& orderNumber,
                                 const std::string& productDescription, const std::string& price,
                                 const std::string& currency, const std::string& extraData);
    static void submitRoleInfoWithServerId(const std::string& serverId,
                                           const std::string& serverName, const std::string& roleId,
                                           const std::string& roleName,
                                           const std::string& roleLevel);
    static void logout();
};

class OptionalModuleBridge {
  public:
    static AdapterBridge& bridge();
    static void startModule();
};

}  // namespace sdk
