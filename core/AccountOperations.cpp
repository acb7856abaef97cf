#include "core/AccountOperations.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/ManagerServices.h"
#include "core/interfaces/PhoneAccountModel.h"
#include "core/interfaces/ScreenPresenter.h"
#include "core/interfaces/WebBridgeHandler.h"
#include "core/network/APIClient.h"
#include "core/session/SessionStore.h"
#include "foundation/config/ConfigEntry.h"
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

void complete(const AccountOperations::Completion& completion, const nlohmann::json& result) {
    if (completion) {
        completion(result);
    }
}

}  // namespace

// The blocks of a login from a screen: success logs in, failure alerts with the title; the
// completion runs after either.
struct AccountOperations::ScreenLogin {
    APIClient::Success success;
    APIClient::Failure failure;
};

AccountOperations::AccountOperations(SDKConfig& config, SessionStore& sessions, APIClient& api,
                                     const ManagerServices& services, LoginSucceeded loginSucceeded)
    : config_(config),
      sessions_(sessions),
      api_(api),
      services_(services),
      loginSucceeded_(std::move(loginSucceeded)) {
    platform::assertMainThread();
}

bool AccountOperations::supports(Operation operation) {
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
        case Operation::resetLoginStateIfNotLoggedIn:
            return true;
        default:
            // Partner and channel logins come with the partner layer; pay channels are the
            // purchase flow's.
            return false;
    }
}

std::function<void(platform::Error)> AccountOperations::alertingFailure(
    std::optional<std::string> title, Completion completion, nlohmann::json result) const {
    return [this, probe = lifetime_.probe(), title = std::move(title),
            completion = std::move(completion), result = std::move(result)](platform::Error error) {
        if (probe.ownerAlive()) {
            services_.showAlert(title, errorMessage(config_, error));
        }
        complete(completion, result);
    };
}

AccountOperations::ScreenLogin AccountOperations::screenLogin(
    std::optional<std::string> failureTitle, Completion completion) const {
    auto success = [this, probe = lifetime_.probe(), completion](nlohmann::json response) {
        if (probe.ownerAlive()) {
            loginSucceeded_(response);
        }
        complete(completion, nullptr);
    };
    return {std::move(success), alertingFailure(std::move(failureTitle), completion, nullptr)};
}

void AccountOperations::guestLogin(Completion completion) {
    platform::assertMainThread();
    ScreenLogin blocks =
        screenLogin(config_.dialogTexts().notLoggedInMessage, std::move(completion));
    api_.guestLogin(std::move(blocks.success), std::move(blocks.failure));
}

void AccountOperations::loginWithAccount(const std::string& account, const std::string& password,
                                         Completion completion) {
    platform::assertMainThread();
    ScreenLogin blocks =
        screenLogin(config_.dialogTexts().notLoggedInMessage, std::move(completion));
    api_.loginWithAccount(account, passwordDigest(password), std::move(blocks.success),
                          std::move(blocks.failure));
}

void AccountOperations::registerAccount(const std::string& account, const std::string& password,
                                        Completion completion) {
    platform::assertMainThread();
    ScreenLogin blocks =
        screenLogin(config_.dialogTexts().registerFailedTitle, std::move(completion));
    api_.registerAccount(account, passwordDigest(password), std::move(blocks.success),
                         std::move(blocks.failure));
}

void AccountOperations::loginWithSavedAccount(const std::string& accountName,
                                              Completion completion) {
    platform::assertMainThread();
    auto saved = sessions_.savedAccountWithName(accountName);
    if (!saved) {
        SDK_LOG(LogLevels::kInfo, config_.strings().loginLogText6, accountName);
        complete(completion, nullptr);
        return;
    }
    sessions_.saveCurrentUser(*saved);
    ScreenLogin blocks = screenLogin(config_.dialogTexts().notLoggedInMessage, completion);
    api_.tokenLogin(std::move(blocks.success),
                    [this, probe = lifetime_.probe(),
                     failure = std::move(blocks.failure)](platform::Error error) {
                        if (probe.ownerAlive()) {
                            sessions_.clearCurrentUser();
                        }
                        failure(std::move(error));
                    });
}

void AccountOperations::removeSavedAccount(const std::string& accountName, Completion completion) {
    platform::assertMainThread();
    sessions_.removeSavedAccountWithName(accountName);
    if (sessions_.savedAccounts().empty()) {
        if (auto screens = ManagerServices::screens()) {
            screens->closeAllScreens();
        }
        services_.showScreen(ScreenType::loginHome, {});
    }
    complete(completion, nullptr);
}

void AccountOperations::sendCode(const std::string& codeType, const std::string& phone,
                                 const std::string& areaCode, Completion completion) {
    platform::assertMainThread();
    api_.sendCode(
        codeType, phone, areaCode, [completion](nlohmann::json) { complete(completion, true); },
        alertingFailure(config_.dialogTexts().alertTitle, completion, false));
}

void AccountOperations::loginWithPhone(const std::string& phone, const std::string& code,
                                       const std::string& areaCode, Completion completion) {
    platform::assertMainThread();
    ScreenLogin blocks = screenLogin(config_.dialogTexts().notLoggedInMessage, completion);
    api_.phoneLogin(
        phone, code, areaCode, std::nullopt,
        [this, probe = lifetime_.probe(), phone, code, areaCode, completion,
         loggedIn = std::move(blocks.success)](nlohmann::json response) {
            if (!probe.ownerAlive()) {
                complete(completion, nullptr);
                return;
            }
            auto user =
                modelFromJson<UserAccount>(valueAt(response, entryText(config_.strings().userKey)));
            if (user && user->accounts.is_array() && !user->accounts.empty()) {
                // Several accounts share the phone: the player chooses one.
                services_.showScreen(ScreenType::accountChooser,
                                     PhoneAccountModel{user->accounts, phone, code, areaCode});
                complete(completion, nullptr);
                return;
            }
            loggedIn(std::move(response));
        },
        std::move(blocks.failure));
}

void AccountOperations::loginWithPhoneAccountModel(const PhoneAccountModel& model,
                                                   const nlohmann::json& account) {
    platform::assertMainThread();
    std::string accountName;
    if (account.is_string()) {
        accountName = account.get<std::string>();
    } else {
        accountName = entryText(textAt(account, entryText(config_.strings().nameKey)));
    }
    ManagerServices::showLoading();
    ScreenLogin blocks = screenLogin(config_.dialogTexts().notLoggedInMessage, nullptr);
    api_.phoneLogin(
        model.phone, model.code, model.areaCode, accountName,
        [probe = lifetime_.probe(), loggedIn = std::move(blocks.success)](nlohmann::json response) {
            if (probe.ownerAlive()) {
                ManagerServices::hideLoading();
            }
            loggedIn(std::move(response));
        },
        [probe = lifetime_.probe(), failed = std::move(blocks.failure)](platform::Error error) {
            if (probe.ownerAlive()) {
                ManagerServices::hideLoading();
            }
            failed(std::move(error));
        });
}

void AccountOperations::resetPassword(const std::string& phone, const std::string& code,
                                      const std::string& areaCode, const std::string& password,
                                      Completion completion) {
    platform::assertMainThread();
    api_.resetPassword(
        phone, code, areaCode, passwordDigest(password),
        [this, probe = lifetime_.probe(), completion](nlohmann::json response) {
            nlohmann::json name;
            if (probe.ownerAlive()) {
                const auto& strings = config_.strings();
                name = valueAt(valueAt(response, entryText(strings.userKey)),
                               entryText(strings.nameKey));
            }
            complete(completion, name);
        },
        alertingFailure(config_.dialogTexts().alertTitle, completion, nullptr));
}

void AccountOperations::changePassword(const std::string& oldPassword,
                                       const std::string& newPassword, Completion completion) {
    platform::assertMainThread();
    api_.changePassword(
        passwordDigest(oldPassword), passwordDigest(newPassword),
        [completion](nlohmann::json) { complete(completion, true); },
        alertingFailure(config_.dialogTexts().alertTitle, completion, false));
}

void AccountOperations::bindPhone(const std::string& phone, const std::string& code,
                                  const std::string& areaCode, Completion completion) {
    platform::assertMainThread();
    api_.bindPhone(
        phone, code, areaCode, [completion](nlohmann::json) { complete(completion, true); },
        alertingFailure(config_.dialogTexts().alertTitle, completion, false));
}

void AccountOperations::handleWebViewAction(platform::WebView& webView, const std::string& action,
                                            const nlohmann::json& parameters) {
    platform::assertMainThread();
    if (auto bridge = ManagerServices::webBridge()) {
        bridge->handle(&webView, action, parameters, WebBridgeSource::page);
    }
}

}  // namespace sdk
