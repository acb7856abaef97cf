#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/AccountOperations.h"
#include "core/ChannelPlatformMode.h"
#include "core/InitController.h"
#include "core/LinkOpener.h"
#include "core/LoginFlow.h"
#include "core/ManagerServices.h"
#include "core/PartnerFeatures.h"
#include "core/PurchaseOutcomes.h"
#include "core/ServerActionHandler.h"
#include "core/interfaces/PanelScreenDelegate.h"
#include "core/interfaces/PartnerServices.h"
#include "core/interfaces/PayRequest.h"
#include "core/interfaces/PurchaseFlowDelegate.h"
#include "core/interfaces/RoleInfo.h"
#include "core/push/PushMessageManager.h"
#include "platform/runtime/Error.h"

namespace sdk {

class APIClient;
class HostBridgeDelegate;
class NetworkMonitor;
class SDKConfig;
class SessionStore;

// The one object the facade, the bridges and the screens talk to. It composes one part per
// concern and hands each call to its part: the start and init (InitController), the login state
// machine (LoginFlow), the account screens' work (AccountOperations), pay and the purchase
// flow's outcomes (PurchaseOutcomes), links (LinkOpener) and the partner entries
// (PartnerFeatures); the server's actions run in its ServerActionHandler. Main thread.
class SDKManager : public PanelScreenDelegate,
                   public PurchaseFlowDelegate,
                   public std::enable_shared_from_this<SDKManager> {
  public:
    // Over the process's configuration, session store and API client; lives for the process.
    static SDKManager& shared();
    // A manager over the given parts (tests make their own); it observes the init state from
    // the start.
    static std::shared_ptr<SDKManager> create(SDKConfig& config, SessionStore& sessions,
                                              APIClient& api);
    ~SDKManager() override;
    SDKManager(const SDKManager&) = delete;
    SDKManager& operator=(const SDKManager&) = delete;

    SDKConfig& config() const { return config_; }
    SessionStore& sessions() const { return sessions_; }
    ServerActionHandler& actionHandler() { return actions_; }
    InitController& initController() { return init_; }
    LoginFlow& loginFlow() { return login_; }
    AccountOperations& accountOperations() { return accounts_; }
    PurchaseOutcomes& purchaseOutcomes() { return purchases_; }
    LinkOpener& links() { return links_; }
    PartnerFeatures& partnerFeatures() { return partners_; }
    PushMessageManager& push() { return push_; }
    ChannelPlatformMode& channelPlatform() { return channel_; }

    // Start and init.

    // The process's start, called once by the app before its run loop: records the SDK tag,
    // then start() on the shared manager with the shared network monitor and the app
    // information's device preparation.
    static void bootstrap();
    void start(NetworkMonitor& network, InitStartGate::Preparation prepareDeviceInfo);
    static void warmUpConfig();
    void requestSDKInit();
    void handleInitFailure(const platform::Error& error);
    // Either may be null.
    void didFinishLaunching(const nlohmann::json& launchOptions,
                            const nlohmann::json& connectionOptions);
    bool handleOpenURL(const std::string& url, const nlohmann::json& options,
                       const nlohmann::json& urlContexts);

    // The game.
    void setHostDelegate(std::weak_ptr<HostBridgeDelegate> delegate);
    std::shared_ptr<HostBridgeDelegate> hostDelegate() const { return services_.hostDelegate(); }
    void clearHostDelegate() { services_.host.reset(); }

    // Login and account flows.

    void login();
    void logout();
    void submitRoleInfo(const RoleInfo& role);
    void autoLogin();
    void handleLoginSuccess(const nlohmann::json& response);

    // Screen openers. URL screens take the URL as a std::string parameter; the bind-phone
    // screen a JSON array of its two values; the account chooser a PhoneAccountModel.
    void closeTopScreen();
    void showChangePasswordScreen(ScreenParameter parameter);
    // The second value becomes an empty text when absent.
    void showBindPhoneScreen(const nlohmann::json& first,
                             const std::optional<nlohmann::json>& second);
    void showWebPage(const std::string& url);
    void showPayMethodScreen(ScreenParameter order, std::weak_ptr<PanelScreenDelegate> delegate);
    void showPanelWebPage(const std::string& url);
    void showPanelWebPageInDetachedWindow(const std::string& url);
    void showAccountCreatedScreen(ScreenParameter parameter);

    // What the account screens ask.
    bool supports(Operation operation) const override;
    void openURLString(const std::string& url) override;
    void guestLogin(Completion completion) override;
    void facebookLogin(Completion completion) override;
    void vkLogin(Completion completion) override;
    void loginWithSavedAccount(const std::string& accountName, Completion completion) override;
    void removeSavedAccount(const std::string& accountName, Completion completion) override;
    void registerAccount(const std::string& account, const std::string& password,
                         Completion completion) override;
    void loginWithAccount(const std::string& account, const std::string& password,
                          Completion completion) override;
    void sendCode(const std::string& codeType, const std::string& phone,
                  const std::string& areaCode, Completion completion) override;
    void loginWithPhone(const std::string& phone, const std::string& code,
                        const std::string& areaCode, Completion completion) override;
    void resetPassword(const std::string& phone, const std::string& code,
                       const std::string& areaCode, const std::string& password,
                       Completion completion) override;
    void changePassword(const std::string& oldPassword, const std::string& newPassword,
                        Completion completion) override;
    void bindPhone(const std::string& phone, const std::string& code, const std::string& areaCode,
                   Completion completion) override;
    void handleWebViewAction(platform::WebView& webView, const std::string& action,
                             const nlohmann::json& parameters) override;
    void accountChooserDidCancel() override {}
    void loginWithPhoneAccountModel(const PhoneAccountModel& model,
                                    const nlohmann::json& account) override;
    void resetLoginStateIfNotLoggedIn() override;

    // Pay, links and partner entries.

    void pay(const PayRequest& request, bool fromWebPage);
    void purchaseDidSucceed(const PayRequest& request) override;
    void purchaseDidFail(const std::string& message) override;
    void purchaseDidCancel() override;
    void openPayURL(const std::string& url) override;
    bool channelPayIfNeeded(const PayRequest& order, const std::string& payType) override;
    void openLink(const std::string& url);
    void showLinkPageWithParameter(const std::string& parameter);
    void clearPendingPurchasesAndLogout();
    // The server's typed report and query.
    void reportWithType(const std::string& type, const nlohmann::json& value);
    // The completion gets the first result and no error text, or an empty text and the error.
    void queryWithType(const std::string& type, const nlohmann::json& value,
                       const nlohmann::json& item,
                       std::function<void(nlohmann::json, std::optional<std::string>)> completion);
    // The shared manager's partner entries.
    static bool isFacebookBound();
    static bool isVKBound();
    static void trackEvent(PartnerServices::Tracker tracker, const std::string& name,
                           const nlohmann::json& params);
    static void showRewardedAd(const std::optional<std::string>& customData,
                               PartnerServices::AdCompletion completion);
    static void bindFacebook(PartnerFeatures::BindCompletion completion);
    static void bindVK(PartnerFeatures::BindCompletion completion);
    static void facebookShareLink(const std::string& link);
    static void facebookShareImageURL(const std::string& imageURL);
    static void openFacebookPage();
    static void openVKCommunityPage();
    static void openFacebookFriendFinder();

    // The configured error message: the error's text and its code.
    static std::string errorMessage(const platform::Error& error);

  private:
    SDKManager(SDKConfig& config, SessionStore& sessions, APIClient& api);

    SDKConfig& config_;
    SessionStore& sessions_;
    APIClient& api_;
    PushMessageManager push_;
    // Declared before the parts, which hold it.
    ManagerServices services_;
    InitController init_;
    LoginFlow login_;
    AccountOperations accounts_;
    PurchaseOutcomes purchases_;
    LinkOpener links_;
    PartnerFeatures partners_;
    ChannelPlatformMode channel_;
    ServerActionHandler actions_;
};

}  // namespace sdk
