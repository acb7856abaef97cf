// SDKManager: the login state machine, logout, the role report, the screen openers and the
// account screens' operations.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "core/SDKManager.h"
#include "core/interfaces/FeedbackPresenter.h"
#include "core/interfaces/FloatingBallPresenter.h"
#include "core/interfaces/HostBridgeDelegate.h"
#include "core/interfaces/PhoneAccountModel.h"
#include "core/interfaces/PurchaseFlow.h"
#include "core/interfaces/ScreenPresenter.h"
#include "core/interfaces/WebBridgeHandler.h"
#include "core/network/APIClient.h"
#include "core/network/APIError.h"
#include "core/session/SessionStore.h"
#include "foundation/config/EmptyValue.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/encoding/Digest.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/runtime/JsonLookup.h"
#include "platform/runtime/MainLoop.h"

namespace sdk {

using platform::textAt;
using platform::valueAt;
namespace {

// The lower-case hex MD5 digest of the password as typed.
std::string passwordDigest(const std::string& password) {
    std::string digest = Digest::md5HexOfText(password);
    std::transform(digest.begin(), digest.end(), digest.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return digest;
}

void complete(const PanelScreenDelegate::Completion& completion, const nlohmann::json& result) {
    if (completion) {
        completion(result);
    }
}

}  // namespace

// Login state machine.

void SDKManager::login() {
    const auto& strings = config_.strings();
    switch (config_.loginState()) {
        case 2:
            SDK_LOG(LogLevels::kInfo, strings.loginLogText1);
            return;
        case 3: {
            SDK_LOG(LogLevels::kInfo, strings.loginLogText2);
            auto host = hostDelegate();
            auto payload = sessions_.loginCallbackPayload();
            if (host && payload) {
                host->loginDidSucceed(*payload);
            }
            return;
        }
        default:
            break;
    }
    SDK_LOG(LogLevels::kInfo, strings.loginLogText3);
    config_.setLoginState(1);
    if (config_.initState() != 2) {
        // The init observer logs in again when init ends.
        SDK_LOG(LogLevels::kInfo, strings.loginLogText5);
        return;
    }
    SDK_LOG(LogLevels::kInfo, strings.loginLogText4);
    config_.setLoginState(2);
    autoLogin();
}

void SDKManager::autoLogin() {
    if (sessions_.currentUser()) {
        tokenLogin();
        return;
    }
    if (!config_.featureSwitches().autoGuestLogin) {
        showScreen(sessions_.savedAccounts().empty() ? ScreenTypes::kLoginHome
                                                     : ScreenTypes::kSavedAccounts,
                   {});
        return;
    }
    runGuestLogin();
}

void SDKManager::tokenLogin() {
    std::weak_ptr<SDKManager> weak = weakSelf();
    api_.tokenLogin(
        [weak](nlohmann::json response) {
            if (auto self = weak.lock()) {
                self->hideLoading();
                self->handleLoginSuccess(response);
            }
        },
        [weak](platform::Error error) {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            if (self->isRejection(error)) {
                // The server refused the stored session: start over without it.
                self->sessions_.clearCurrentUser();
                self->autoLogin();
                return;
            }
            // The server could not be reached: the stored user stays for the next try.
            self->hideLoading();
            self->showAlert(self->config_.dialogTexts().notLoggedInMessage, errorMessage(error));
            self->config_.setLoginState(0);
        });
}

void SDKManager::runGuestLogin() {
    std::weak_ptr<SDKManager> weak = weakSelf();
    api_.guestLogin(
        [weak](nlohmann::json response) {
            if (auto self = weak.lock()) {
                self->hideLoading();
                self->handleLoginSuccess(response);
            }
        },
        [weak](platform::Error error) {
            if (auto self = weak.lock()) {
                self->hideLoading();
                self->showAlert(self->config_.dialogTexts().notLoggedInMessage,
                                errorMessage(error));
                // No screen is open for another try: the game may ask again.
                self->config_.setLoginState(0);
            }
        });
}

bool SDKManager::isRejection(const platform::Error& error) const {
    const auto& strings = config_.strings();
    if (error.domain != strings.apiErrorDomain.value_or("")) {
        return false;
    }
    const long retryCode = std::strtol(strings.retryErrorCode.value_or("").c_str(), nullptr, 10);
    return error.code == retryCode || error.code == APIError::kSessionExpired ||
           error.code == APIError::kInvalidLoginAnswer;
}

void SDKManager::handleLoginSuccess(const nlohmann::json& response) {
    if (auto screens = ScreenPresenter::installed()) {
        screens->closeAllScreens();
    }
    std::weak_ptr<SDKManager> weak = weakSelf();
    actions_.runActions(ServerActionHandler::noticesOfResponse(response), 0, [weak, response] {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        SDKConfig& config = self->config_;
        SDK_LOG(LogLevels::kInfo, config.strings().loginResultLogText);
        config.setLoginState(3);
        const auto& noticeURL = valueAt(response, config.strings().loginNoticeURLKey.value_or(""));
        if (isNotEmptyValue(noticeURL)) {
            self->showPanelWebPage(noticeURL.get<std::string>());
        }
        if (auto flow = PurchaseFlow::installed()) {
            flow->startStoreObserver();
            flow->setDelegate(weak);
        }
        if (auto feedback = FeedbackPresenter::installed()) {
            feedback->showToast(config.dialogTexts().welcomeToastText.value_or(""),
                                FeedbackPresenter::ToastPosition::bottom);
        }
        const auto& ball = config.featureSwitches().floatingBall;
        if (ball && ball->ballEnabled) {
            if (auto presenter = FloatingBallPresenter::installed()) {
                presenter->show([weak](const std::string& url) {
                    auto manager = weak.lock();
                    if (!manager) {
                        return;
                    }
                    if (!isEmptyText(url)) {
                        manager->showWebPage(url);
                        return;
                    }
                    const auto& portal = manager->config_.featureSwitches().webPortalLink;
                    manager->showWebPage(portal ? portal->url.value_or("") : "");
                });
            }
        }
        auto host = self->hostDelegate();
        auto payload = self->sessions_.loginCallbackPayload();
        if (host && payload) {
            host->loginDidSucceed(*payload);
        }
    });
}

// Logout and role report.

void SDKManager::logout() {
    SDK_LOG(LogLevels::kInfo, config_.strings().logoutLogText);
    if (auto feedback = FeedbackPresenter::installed()) {
        feedback->showLoadingInAppWindow();
    }
    // This build has no push channel to disconnect.
    sessions_.clearCurrentUser();
    config_.setLoginState(0);
    const auto& ball = config_.featureSwitches().floatingBall;
    if (ball && ball->ballEnabled) {
        if (auto presenter = FloatingBallPresenter::installed()) {
            presenter->hide();
        }
    }
    std::weak_ptr<SDKManager> weak = weakSelf();
    auto closed = [weak] {
        platform::MainLoop::shared().postAfter(kLogoutCallbackDelay, [weak] {
            if (auto self = weak.lock()) {
                self->finishLogout();
            }
        });
    };
    if (auto screens = ScreenPresenter::installed()) {
        screens->closeAllWindows(std::move(closed));
    } else {
        closed();
    }
}

void SDKManager::finishLogout() {
    if (auto host = hostDelegate()) {
        host->logoutDidFinish();
    }
    if (auto feedback = FeedbackPresenter::installed()) {
        feedback->hideLoadingInAppWindow();
    }
}

void SDKManager::submitRoleInfo(const RoleInfo& role) {
    const auto& strings = config_.strings();
    SDK_LOG(LogLevels::kInfo, strings.roleInfoLogText);
    if (config_.loginState() != 3) {
        if (auto host = hostDelegate()) {
            host->roleReportDidFinish(false);
        }
        return;
    }
    if (role.isIncomplete()) {
        const auto& dialogs = config_.dialogTexts();
        showAlert(dialogs.alertTitle, dialogs.roleInfoIncompleteMessage.value_or(""));
        return;
    }
    std::weak_ptr<SDKManager> weak = weakSelf();
    api_.submitRoleInfo(
        toJson(role),
        [weak](nlohmann::json) {
            if (auto self = weak.lock()) {
                SDK_LOG(LogLevels::kInfo, self->config_.strings().roleInfoResultLogText1);
                if (auto host = self->hostDelegate()) {
                    host->roleReportDidFinish(true);
                }
            }
        },
        [weak](platform::Error error) {
            if (auto self = weak.lock()) {
                SDK_LOG(LogLevels::kInfo, self->config_.strings().roleInfoResultLogText2);
                SDK_LOG(LogLevels::kDebug, "%@", errorMessage(error));
                if (auto host = self->hostDelegate()) {
                    host->roleReportDidFinish(false);
                }
            }
        });
}

// Screen openers.

void SDKManager::closeTopScreen() {
    if (auto screens = ScreenPresenter::installed()) {
        screens->closeTopScreen();
    }
}

void SDKManager::showChangePasswordScreen(std::any parameter) {
    showScreen(ScreenTypes::kChangePassword, std::move(parameter));
}

void SDKManager::showBindPhoneScreen(const nlohmann::json& first,
                                     const std::optional<nlohmann::json>& second) {
    showScreen(ScreenTypes::kBindPhone, nlohmann::json::array({first, second.value_or("")}));
}

void SDKManager::showWebPage(const std::string& url) {
    showScreen(ScreenTypes::kFullScreenWeb, url);
}

void SDKManager::showPayMethodScreen(std::any order, std::weak_ptr<PanelScreenDelegate> delegate) {
    if (auto screens = ScreenPresenter::installed()) {
        screens->showScreen(ScreenTypes::kPayMethod, std::move(order), std::move(delegate));
    }
}

void SDKManager::showPanelWebPage(const std::string& url) {
    showScreen(ScreenTypes::kWebPage, url);
}

void SDKManager::showPanelWebPageInDetachedWindow(const std::string& url) {
    if (auto screens = ScreenPresenter::installed()) {
        screens->showScreenInDetachedWindow(ScreenTypes::kWebPage, url, weakSelf());
    }
}

void SDKManager::showAccountCreatedScreen(std::any parameter) {
    showScreen(ScreenTypes::kAccountCreated, std::move(parameter));
}

// The account screens' operations.

bool SDKManager::supports(Operation operation) const {
    switch (operation) {
        case Operation::openURLString:
        case Operation::guestLogin:
        case Operation::loginWithSavedAccount:
        case Operation::removeSavedAccount:
        case Operation::registerAccount:
        case Operation::loginWithAccount:
        case Operation::sendCode:
        case Operation::loginWithPhone:
        case Operation::resetPassword:
        case Operation::changePassword:
        case Operation::bindPhone:
        case Operation::handleWebViewAction:
        case Operation::accountChooserDidCancel:
        case Operation::loginWithPhoneAccountModel:
            return true;
        default:
            // Partner and channel logins come with the partner layer; pay channels are the
            // purchase flow's.
            return false;
    }
}

void SDKManager::openURLString(const std::string& url) {
    openLink(url);
}

// The blocks of a login from a screen: success logs in, failure alerts with the title; the
// completion runs after either.
struct SDKManager::ScreenLogin {
    std::weak_ptr<SDKManager> manager;
    std::optional<std::string> failureTitle;
    Completion completion;

    APIClient::Success success() const {
        return [manager = manager, completion = completion](nlohmann::json response) {
            if (auto self = manager.lock()) {
                self->handleLoginSuccess(response);
            }
            complete(completion, nullptr);
        };
    }
    APIClient::Failure failure() const {
        return alertingFailure(manager, failureTitle, completion, nullptr);
    }
};

std::function<void(platform::Error)> SDKManager::alertingFailure(std::weak_ptr<SDKManager> manager,
                                                                 std::optional<std::string> title,
                                                                 Completion completion,
                                                                 nlohmann::json result) {
    return [manager = std::move(manager), title = std::move(title),
            completion = std::move(completion), result = std::move(result)](platform::Error error) {
        if (auto self = manager.lock()) {
            self->showAlert(title, errorMessage(error));
        }
        complete(completion, result);
    };
}

void SDKManager::guestLogin(Completion completion) {
    const ScreenLogin blocks{weakSelf(), config_.dialogTexts().notLoggedInMessage,
                             std::move(completion)};
    api_.guestLogin(blocks.success(), blocks.failure());
}

void SDKManager::loginWithAccount(const std::string& account, const std::string& password,
                                  Completion completion) {
    const ScreenLogin blocks{weakSelf(), config_.dialogTexts().notLoggedInMessage,
                             std::move(completion)};
    api_.loginWithAccount(account, passwordDigest(password), blocks.success(), blocks.failure());
}

void SDKManager::registerAccount(const std::string& account, const std::string& password,
                                 Completion completion) {
    const ScreenLogin blocks{weakSelf(), config_.dialogTexts().registerFailedTitle,
                             std::move(completion)};
    api_.registerAccount(account, passwordDigest(password), blocks.success(), blocks.failure());
}

void SDKManager::loginWithSavedAccount(const std::string& accountName, Completion completion) {
    auto saved = sessions_.savedAccountWithName(accountName);
    if (!saved) {
        SDK_LOG(LogLevels::kInfo, config_.strings().loginLogText6, accountName);
        complete(completion, nullptr);
        return;
    }
    sessions_.saveCurrentUser(*saved);
    const ScreenLogin blocks{weakSelf(), config_.dialogTexts().notLoggedInMessage, completion};
    std::weak_ptr<SDKManager> weak = weakSelf();
    api_.tokenLogin(blocks.success(), [weak, failure = blocks.failure()](platform::Error error) {
        if (auto self = weak.lock()) {
            self->sessions_.clearCurrentUser();
        }
        failure(std::move(error));
    });
}

void SDKManager::removeSavedAccount(const std::string& accountName, Completion completion) {
    sessions_.removeSavedAccountWithName(accountName);
    if (sessions_.savedAccounts().empty()) {
        if (auto screens = ScreenPresenter::installed()) {
            screens->closeAllScreens();
        }
        showScreen(ScreenTypes::kLoginHome, {});
    }
    complete(completion, nullptr);
}

void SDKManager::sendCode(const std::string& codeType, const std::string& phone,
                          const std::string& areaCode, Completion completion) {
    api_.sendCode(
        codeType, phone, areaCode, [completion](nlohmann::json) { complete(completion, true); },
        alertingFailure(weakSelf(), config_.dialogTexts().alertTitle, completion, false));
}

void SDKManager::loginWithPhone(const std::string& phone, const std::string& code,
                                const std::string& areaCode, Completion completion) {
    const ScreenLogin blocks{weakSelf(), config_.dialogTexts().notLoggedInMessage, completion};
    std::weak_ptr<SDKManager> weak = weakSelf();
    api_.phoneLogin(
        phone, code, areaCode, std::nullopt,
        [weak, phone, code, areaCode, completion,
         loggedIn = blocks.success()](nlohmann::json response) {
            auto self = weak.lock();
            if (!self) {
                complete(completion, nullptr);
                return;
            }
            auto user = modelFromJson<UserAccount>(
                valueAt(response, self->config_.strings().userKey.value_or("")));
            if (user && user->accounts.is_array() && !user->accounts.empty()) {
                // Several accounts share the phone: the player chooses one.
                self->showScreen(ScreenTypes::kAccountChooser,
                                 PhoneAccountModel{user->accounts, phone, code, areaCode});
                complete(completion, nullptr);
                return;
            }
            loggedIn(std::move(response));
        },
        blocks.failure());
}

void SDKManager::loginWithPhoneAccountModel(const PhoneAccountModel& model,
                                            const nlohmann::json& account) {
    std::string accountName;
    if (account.is_string()) {
        accountName = account.get<std::string>();
    } else {
        accountName = textAt(account, config_.strings().nameKey.value_or("")).value_or("");
    }
    if (auto feedback = FeedbackPresenter::installed()) {
        feedback->showLoading();
    }
    const ScreenLogin blocks{weakSelf(), config_.dialogTexts().notLoggedInMessage, nullptr};
    std::weak_ptr<SDKManager> weak = weakSelf();
    api_.phoneLogin(
        model.phone, model.code, model.areaCode, accountName,
        [weak, loggedIn = blocks.success()](nlohmann::json response) {
            if (auto self = weak.lock()) {
                self->hideLoading();
            }
            loggedIn(std::move(response));
        },
        [weak, failed = blocks.failure()](platform::Error error) {
            if (auto self = weak.lock()) {
                self->hideLoading();
            }
            failed(std::move(error));
        });
}

void SDKManager::resetPassword(const std::string& phone, const std::string& code,
                               const std::string& areaCode, const std::string& password,
                               Completion completion) {
    std::weak_ptr<SDKManager> weak = weakSelf();
    api_.resetPassword(
        phone, code, areaCode, passwordDigest(password),
        [weak, completion](nlohmann::json response) {
            nlohmann::json name;
            if (auto self = weak.lock()) {
                const auto& strings = self->config_.strings();
                name = valueAt(valueAt(response, strings.userKey.value_or("")),
                               strings.nameKey.value_or(""));
            }
            complete(completion, name);
        },
        alertingFailure(weak, config_.dialogTexts().alertTitle, completion, nullptr));
}

void SDKManager::changePassword(const std::string& oldPassword, const std::string& newPassword,
                                Completion completion) {
    api_.changePassword(
        passwordDigest(oldPassword), passwordDigest(newPassword),
        [completion](nlohmann::json) { complete(completion, true); },
        alertingFailure(weakSelf(), config_.dialogTexts().alertTitle, completion, false));
}

void SDKManager::bindPhone(const std::string& phone, const std::string& code,
                           const std::string& areaCode, Completion completion) {
    api_.bindPhone(
        phone, code, areaCode, [completion](nlohmann::json) { complete(completion, true); },
        alertingFailure(weakSelf(), config_.dialogTexts().alertTitle, completion, false));
}

void SDKManager::handleWebViewAction(platform::web::WebView& webView, const std::string& action,
                                     const nlohmann::json& parameters) {
    if (auto bridge = WebBridgeHandler::installed()) {
        bridge->handle(&webView, action, parameters);
    }
}

}  // namespace sdk
