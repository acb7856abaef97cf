#pragma once

#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/InitStartGate.h"
#include "core/ServerActionHandler.h"
#include "core/interfaces/PanelScreenDelegate.h"
#include "core/interfaces/PartnerServices.h"
#include "core/interfaces/PayRequest.h"
#include "core/interfaces/PurchaseFlowDelegate.h"
#include "core/interfaces/RoleInfo.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/NotificationCenter.h"

namespace sdk {

class APIClient;
class HostBridgeDelegate;
class NetworkMonitor;
class SDKConfig;
class SessionStore;

// The SDK's central object: starts the SDK before the first screen, runs the init request and
// the login state machine, does the account screens' work, answers the purchase flow, opens
// links, and calls the game back through its host delegate. Init and login states live in
// SDKConfig; each change is posted as a notification.
//
// Its methods are grouped by concern: start and init (SDKManagerInit.cpp), login and account
// flows (SDKManagerLogin.cpp), pay, links and partner entries (SDKManagerEntries.cpp).
// Main thread.
class SDKManager : public PanelScreenDelegate,
                   public PurchaseFlowDelegate,
                   public std::enable_shared_from_this<SDKManager> {
  public:
    // An init that failed without the configured retry code is sent again after this delay,
    // doubling up to kMaxInitRetryDelay; a successful init starts over.
    static constexpr std::chrono::milliseconds kFirstInitRetryDelay{2000};
    static constexpr std::chrono::milliseconds kMaxInitRetryDelay{60000};
    // From the SDK windows closed at logout to the game's logout callback.
    static constexpr std::chrono::milliseconds kLogoutCallbackDelay{1000};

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

    // Start and init.

    // The process's start, called once by the app before its run loop: records the SDK tag,
    // then start() on the shared manager with the shared network monitor and the app
    // information's device preparation.
    static void bootstrap();
    // Loads the tables, sets up logging, and sends the init request once the network is
    // reachable and the device information is ready.
    void start(NetworkMonitor& network, InitStartGate::Preparation prepareDeviceInfo);
    // Loads every configuration table now.
    static void warmUpConfig();
    // Sends the init request unless one is running or done.
    void requestSDKInit();
    void handleInitFailure(const platform::Error& error);
    // The delay before the next init after a failure without the retry code.
    std::chrono::milliseconds nextInitRetryDelay() const { return initRetryDelay_; }
    bool initRetryPending() const { return initRetryTimer_.isActive(); }
    // Either may be null.
    void didFinishLaunching(const nlohmann::json& launchOptions,
                            const nlohmann::json& connectionOptions);
    bool handleOpenURL(const std::string& url, const nlohmann::json& options,
                       const nlohmann::json& urlContexts);

    // The game.
    void setHostDelegate(std::weak_ptr<HostBridgeDelegate> delegate);
    std::shared_ptr<HostBridgeDelegate> hostDelegate() const { return hostDelegate_.lock(); }
    void clearHostDelegate() { hostDelegate_.reset(); }

    // Login and account flows.

    void login();
    void logout();
    void submitRoleInfo(const RoleInfo& role);
    void autoLogin();
    void handleLoginSuccess(const nlohmann::json& response);

    // Screen openers. URL screens take the URL as a std::string parameter; the bind-phone
    // screen a JSON array of its two values; the account chooser a PhoneAccountModel.
    void closeTopScreen();
    void showChangePasswordScreen(std::any parameter);
    // The second value becomes an empty text when absent.
    void showBindPhoneScreen(const nlohmann::json& first,
                             const std::optional<nlohmann::json>& second);
    void showWebPage(const std::string& url);
    void showPayMethodScreen(std::any order, std::weak_ptr<PanelScreenDelegate> delegate);
    void showPanelWebPage(const std::string& url);
    void showPanelWebPageInDetachedWindow(const std::string& url);
    void showAccountCreatedScreen(std::any parameter);

    // What the account screens ask.
    bool supports(Operation operation) const override;
    void openURLString(const std::string& url) override;
    void guestLogin(Completion completion) override;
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
    void handleWebViewAction(platform::web::WebView& webView, const std::string& action,
                             const nlohmann::json& parameters) override;
    void accountChooserDidCancel() override {}
    void loginWithPhoneAccountModel(const PhoneAccountModel& model,
                                    const nlohmann::json& account) override;

    // Pay, links and partner entries.

    void pay(const PayRequest& request, bool fromWebPage);
    void purchaseDidSucceed(const PayRequest& request) override;
    void purchaseDidFail(const std::string& message) override;
    void purchaseDidCancel() override;
    void openPayURL(const std::string& url) override;
    // Links with the SDK's scheme go to the web bridge, others leave the app.
    void openLink(const std::string& url);
    // Logged in only: the web portal's page for the parameter.
    void showLinkPageWithParameter(const std::string& parameter);
    void clearPendingPurchasesAndLogout();
    // The server's typed report and query.
    void reportWithType(const std::string& type, const nlohmann::json& value);
    // The completion gets the first result and no error text, or an empty text and the error.
    void queryWithType(const std::string& type, const nlohmann::json& value,
                       const nlohmann::json& item,
                       std::function<void(nlohmann::json, std::optional<std::string>)> completion);
    // The stored user's partner flags; false without a stored user.
    static bool isFacebookBound();
    static bool isVKBound();
    static void trackEvent(PartnerServices::Tracker tracker, const std::string& name,
                           const nlohmann::json& params);
    // The ad gets the JSON text of the stored user's id and the custom data; the completion
    // always runs (false without an ad service).
    static void showRewardedAd(const std::optional<std::string>& customData,
                               PartnerServices::AdCompletion completion);

    // The configured error message: the error's text and its code.
    static std::string errorMessage(const platform::Error& error);

  private:
    struct ScreenLogin;

    SDKManager(SDKConfig& config, SessionStore& sessions, APIClient& api);

    void handleInitNotification(const nlohmann::json& object);
    void finishInit(const nlohmann::json& response);
    void scheduleInitRetry();
    void tokenLogin();
    void runGuestLogin();
    void finishLogout();
    // The server refused the call (as opposed to not being reached).
    bool isRejection(const platform::Error& error) const;
    void showAlert(const std::optional<std::string>& title, const std::string& message) const;
    // The failure block of a screen's call: shows the error message under the title, then
    // calls the completion with the result.
    static std::function<void(platform::Error)> alertingFailure(std::weak_ptr<SDKManager> manager,
                                                                std::optional<std::string> title,
                                                                Completion completion,
                                                                nlohmann::json result);
    void hideLoading() const;
    void showScreen(unsigned type, std::any parameter);
    // Hands a URL of the SDK's scheme to the web bridge; false for any other URL.
    bool handleSDKSchemeURL(const std::string& url) const;
    std::weak_ptr<SDKManager> weakSelf() { return weak_from_this(); }

    SDKConfig& config_;
    SessionStore& sessions_;
    APIClient& api_;
    std::weak_ptr<HostBridgeDelegate> hostDelegate_;
    ServerActionHandler actions_;
    platform::ObserverToken initObserver_;
    std::unique_ptr<InitStartGate> startGate_;
    platform::Timer initRetryTimer_;
    std::chrono::milliseconds initRetryDelay_ = kFirstInitRetryDelay;
};

}  // namespace sdk
