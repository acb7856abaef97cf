#pragma once

#include <chrono>
#include <functional>

#include <nlohmann/json_fwd.hpp>

#include "core/interfaces/RoleInfo.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/LifetimeGuard.h"

namespace sdk {

class APIClient;
class SDKConfig;
class SessionStore;
struct ManagerServices;

// The login state machine and the game's session calls. A login waits for init (state 1) under
// the loading HUD (with the retry message once init has failed), then logs in on its own
// (state 2): with the stored user's token, else as a guest when the
// switch says so, else on the login screens; a login answer's actions run before state 3 and
// the game hears of the login last. Logout returns to state 0 and tells the game once the SDK's
// windows are closed. Main thread.
class LoginFlow {
  public:
    // From the SDK windows closed at logout to the game's logout callback.
    static constexpr std::chrono::milliseconds kLogoutCallbackDelay{1000};

    // Whether init has failed and not finished since.
    using InitRetrying = std::function<bool()>;

    LoginFlow(SDKConfig& config, SessionStore& sessions, APIClient& api,
              const ManagerServices& services, InitRetrying initRetrying);
    LoginFlow(const LoginFlow&) = delete;
    LoginFlow& operator=(const LoginFlow&) = delete;

    void login();
    void logout();
    void submitRoleInfo(const RoleInfo& role);
    // The automatic login of state 2.
    void autoLogin();
    // Runs the answer's actions, then moves to state 3, starts the purchase flow, the welcome
    // toast and the ball, and tells the game.
    void handleLoginSuccess(const nlohmann::json& response);
    // Back to no login unless logged in: a panel closed before its login finished.
    void resetLoginStateIfNotLoggedIn();

  private:
    void tokenLogin();
    void runGuestLogin();
    // Alerts that the automatic login failed; the game may ask again.
    void failAutoLogin(const platform::Error& error);
    void finishLogout();
    // The server refused the call (as opposed to not being reached).
    bool isRejection(const platform::Error& error) const;
    void tellGameOfLogin() const;

    SDKConfig& config_;
    SessionStore& sessions_;
    APIClient& api_;
    const ManagerServices& services_;
    InitRetrying initRetrying_;
    // The HUD shown while the login waits for init.
    bool waitingForInit_ = false;
    platform::LifetimeGuard lifetime_;
};

}  // namespace sdk
