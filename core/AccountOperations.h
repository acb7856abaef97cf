#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/interfaces/PanelScreenDelegate.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/LifetimeGuard.h"

namespace sdk {

class APIClient;
class SDKConfig;
class SessionStore;
struct ManagerServices;

// The work of the account and web screens, which the SDK manager answers as their delegate:
// the logins a player starts on a screen, registration, codes, passwords, the phone binding and
// the account chooser. A login that succeeds goes to the login flow; a failure shows the
// configured alert; every completion runs once, after either. Main thread.
class AccountOperations {
  public:
    using Completion = PanelScreenDelegate::Completion;
    using Operation = PanelScreenDelegate::Operation;
    // Hands a login answer to the login flow.
    using LoginSucceeded = std::function<void(const nlohmann::json& response)>;

    AccountOperations(SDKConfig& config, SessionStore& sessions, APIClient& api,
                      const ManagerServices& services, LoginSucceeded loginSucceeded);
    AccountOperations(const AccountOperations&) = delete;
    AccountOperations& operator=(const AccountOperations&) = delete;

    static bool supports(Operation operation);
    void guestLogin(Completion completion);
    void loginWithSavedAccount(const std::string& accountName, Completion completion);
    void removeSavedAccount(const std::string& accountName, Completion completion);
    void registerAccount(const std::string& account, const std::string& password,
                         Completion completion);
    void loginWithAccount(const std::string& account, const std::string& password,
                          Completion completion);
    void sendCode(const std::string& codeType, const std::string& phone,
                  const std::string& areaCode, Completion completion);
    void loginWithPhone(const std::string& phone, const std::string& code,
                        const std::string& areaCode, Completion completion);
    void resetPassword(const std::string& phone, const std::string& code,
                       const std::string& areaCode, const std::string& password,
                       Completion completion);
    void changePassword(const std::string& oldPassword, const std::string& newPassword,
                        Completion completion);
    void bindPhone(const std::string& phone, const std::string& code, const std::string& areaCode,
                   Completion completion);
    static void handleWebViewAction(platform::WebView& webView, const std::string& action,
                                    const nlohmann::json& parameters);
    void loginWithPhoneAccountModel(const PhoneAccountModel& model, const nlohmann::json& account);

  private:
    struct ScreenLogin;

    // The failure block of a screen's call: shows the error message under the title, then
    // calls the completion with the result.
    std::function<void(platform::Error)> alertingFailure(std::optional<std::string> title,
                                                         Completion completion,
                                                         nlohmann::json result) const;
    ScreenLogin screenLogin(std::optional<std::string> failureTitle, Completion completion) const;

    SDKConfig& config_;
    SessionStore& sessions_;
    APIClient& api_;
    const ManagerServices& services_;
    LoginSucceeded loginSucceeded_;
    platform::LifetimeGuard lifetime_;
};

}  // namespace sdk
