#include "core/LoginFlow.h"

#include <cstdlib>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/ManagerServices.h"
#include "core/interfaces/FloatingBallPresenter.h"
#include "core/interfaces/HostBridgeDelegate.h"
#include "core/interfaces/PurchaseFlow.h"
#include "core/interfaces/ScreenPresenter.h"
#include "core/network/APIClient.h"
#include "core/network/APIError.h"
#include "core/push/PushMessageManager.h"
#include "core/session/SessionStore.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/EmptyValue.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/runtime/JsonLookup.h"
#include "platform/runtime/MainLoop.h"

namespace sdk {

LoginFlow::LoginFlow(SDKConfig& config, SessionStore& sessions, APIClient& api,
                     const ManagerServices& services, InitRetrying initRetrying)
    : config_(config),
      sessions_(sessions),
      api_(api),
      services_(services),
      initRetrying_(std::move(initRetrying)) {
    platform::assertMainThread();
}

void LoginFlow::login() {
    platform::assertMainThread();
    const auto& strings = config_.strings();
    switch (config_.loginState()) {
        case LoginState::inProgress:
            SDK_LOG(LogLevels::kInfo, strings.loginLogText1);
            return;
        case LoginState::loggedIn:
            SDK_LOG(LogLevels::kInfo, strings.loginLogText2);
            tellGameOfLogin();
            return;
        case LoginState::none:
        case LoginState::requested:
            break;
    }
    SDK_LOG(LogLevels::kInfo, strings.loginLogText3);
    config_.setLoginState(LoginState::requested);
    if (config_.initState() != InitState::done) {
        // The end of init resumes the login; until then the player sees that it waits.
        SDK_LOG(LogLevels::kInfo, strings.loginLogText5);
        waitingForInit_ = true;
        if (initRetrying_()) {
            ManagerServices::showLoadingWithText(entryText(config_.dialogTexts().initRetryingText));
        } else {
            ManagerServices::showLoading();
        }
        return;
    }
    if (waitingForInit_) {
        waitingForInit_ = false;
        ManagerServices::hideLoading();
    }
    SDK_LOG(LogLevels::kInfo, strings.loginLogText4);
    config_.setLoginState(LoginState::inProgress);
    autoLogin();
}

void LoginFlow::autoLogin() {
    platform::assertMainThread();
    if (sessions_.currentUser()) {
        tokenLogin();
        return;
    }
    if (!config_.featureSwitches().autoGuestLogin) {
        services_.showScreen(
            sessions_.savedAccounts().empty() ? ScreenType::loginHome : ScreenType::savedAccounts,
            {});
        return;
    }
    runGuestLogin();
}

void LoginFlow::tokenLogin() {
    api_.tokenLogin(lifetime_.guard([this](nlohmann::json response) {
        ManagerServices::hideLoading();
        handleLoginSuccess(response);
    }),
                    lifetime_.guard([this](platform::Error error) {
                        if (isRejection(error)) {
                            // The server refused the stored session: start over without it.
                            sessions_.clearCurrentUser();
                            autoLogin();
                            return;
                        }
                        // The server could not be reached: the stored user stays for the next
                        // try.
                        failAutoLogin(error);
                    }));
}

void LoginFlow::runGuestLogin() {
    api_.guestLogin(lifetime_.guard([this](nlohmann::json response) {
        ManagerServices::hideLoading();
        handleLoginSuccess(response);
    }),
                    lifetime_.guard([this](platform::Error error) { failAutoLogin(error); }));
}

void LoginFlow::failAutoLogin(const platform::Error& error) {
    ManagerServices::hideLoading();
    services_.showAlert(config_.dialogTexts().notLoggedInMessage, errorMessage(config_, error));
    // No screen is open for another try: the game may ask again.
    config_.setLoginState(LoginState::none);
}

bool LoginFlow::isRejection(const platform::Error& error) const {
    const auto& strings = config_.strings();
    if (error.domain != entryText(strings.apiErrorDomain)) {
        return false;
    }
    const long retryCode = std::strtol(entryText(strings.retryErrorCode).c_str(), nullptr, 10);
    return error.code == retryCode || error.code == APIError::kSessionExpired ||
           error.code == APIError::kInvalidLoginAnswer;
}

void LoginFlow::handleLoginSuccess(const nlohmann::json& response) {
    platform::assertMainThread();
    if (auto screens = ManagerServices::screens()) {
        screens->closeAllScreens();
    }
    services_.runActions(response, lifetime_.guard([this, response] {
        SDK_LOG(LogLevels::kInfo, config_.strings().loginResultLogText);
        config_.setLoginState(LoginState::loggedIn);
        const auto& noticeURL =
            platform::valueAt(response, entryText(config_.strings().loginNoticeURLKey));
        if (isNotEmptyValue(noticeURL)) {
            services_.showPanelWebPage(noticeURL.get<std::string>());
        }
        if (auto flow = ManagerServices::purchaseFlow()) {
            flow->startStoreObserver();
            flow->setDelegate(services_.purchaseDelegate);
        }
        ManagerServices::showToast(config_.dialogTexts().welcomeToastText,
                                   FeedbackPresenter::ToastPosition::bottom);
        const auto& ball = config_.featureSwitches().floatingBall;
        if (ball && ball->ballEnabled) {
            if (auto presenter = ManagerServices::floatingBall()) {
                presenter->show(lifetime_.guard([this](const std::string& url) {
                    if (!isEmptyText(url)) {
                        services_.showWebPage(url);
                        return;
                    }
                    const auto& portal = config_.featureSwitches().webPortalLink;
                    services_.showWebPage(portal ? entryText(portal->url) : "");
                }));
            }
        }
        tellGameOfLogin();
    }));
}

void LoginFlow::resetLoginStateIfNotLoggedIn() {
    platform::assertMainThread();
    if (config_.loginState() != LoginState::loggedIn) {
        config_.setLoginState(LoginState::none);
    }
}

void LoginFlow::tellGameOfLogin() const {
    auto host = services_.hostDelegate();
    auto payload = sessions_.loginCallbackPayload();
    if (host && payload) {
        host->loginDidSucceed(*payload);
    }
}

void LoginFlow::logout() {
    platform::assertMainThread();
    SDK_LOG(LogLevels::kInfo, config_.strings().logoutLogText);
    if (auto feedback = ManagerServices::feedback()) {
        feedback->showLoadingInAppWindow();
    }
    if (services_.push != nullptr) {
        services_.push->disconnect();
    }
    sessions_.clearCurrentUser();
    config_.setLoginState(LoginState::none);
    const auto& ball = config_.featureSwitches().floatingBall;
    if (ball && ball->ballEnabled) {
        if (auto presenter = ManagerServices::floatingBall()) {
            presenter->hide();
        }
    }
    auto closed = [this] {
        platform::MainLoop::shared().postAfter(kLogoutCallbackDelay,
                                               lifetime_.guard([this] { finishLogout(); }));
    };
    if (auto screens = ManagerServices::screens()) {
        screens->closeAllWindows(lifetime_.guard(closed));
    } else {
        closed();
    }
}

void LoginFlow::finishLogout() {
    if (auto host = services_.hostDelegate()) {
        host->logoutDidFinish();
    }
    if (auto feedback = ManagerServices::feedback()) {
        feedback->hideLoadingInAppWindow();
    }
}

void LoginFlow::submitRoleInfo(const RoleInfo& role) {
    platform::assertMainThread();
    const auto& strings = config_.strings();
    SDK_LOG(LogLevels::kInfo, strings.roleInfoLogText);
    if (config_.loginState() != LoginState::loggedIn) {
        if (auto host = services_.hostDelegate()) {
            host->roleReportDidFinish(false);
        }
        return;
    }
    if (role.isIncomplete()) {
        const auto& dialogs = config_.dialogTexts();
        services_.showAlert(dialogs.alertTitle, entryText(dialogs.roleInfoIncompleteMessage));
        return;
    }
    api_.submitRoleInfo(toJson(role), lifetime_.guard([this](nlohmann::json) {
        SDK_LOG(LogLevels::kInfo, config_.strings().roleInfoResultLogText1);
        if (auto host = services_.hostDelegate()) {
            host->roleReportDidFinish(true);
        }
    }),
                        lifetime_.guard([this](platform::Error error) {
                            SDK_LOG(LogLevels::kInfo, config_.strings().roleInfoResultLogText2);
                            SDK_LOG(LogLevels::kDebug, "%@", errorMessage(config_, error));
                            if (auto host = services_.hostDelegate()) {
                                host->roleReportDidFinish(false);
                            }
                        }));
}

}  // namespace sdk
