#include "core/network/APIClient.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/network/APIError.h"
#include "core/network/CurlHTTPTransport.h"
#include "core/network/HostRotation.h"
#include "core/session/CommonParametersSource.h"
#include "core/session/DeviceInfoSource.h"
#include "core/session/SessionStore.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/ConfigFormat.h"
#include "foundation/config/EmptyValue.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/device/NetworkMonitor.h"
#include "foundation/encoding/Digest.h"
#include "platform/runtime/Backoff.h"
#include "platform/runtime/JsonLookup.h"
#include "platform/runtime/MainLoop.h"

namespace sdk {

using platform::textAt;
using platform::valueAt;
namespace {

using namespace std::chrono_literals;

constexpr auto kOrderStatusRetryDelay = 2000ms;

std::string nowSeconds() {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count());
}

bool hasText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

}  // namespace

// One init request with its blocks, across hosts and passes.
struct APIClient::InitSequence {
    Success success;
    Failure failure;
    std::function<void()> roundFailed;
    std::size_t failedInPass = 0;
    platform::Backoff passDelays{kFirstInitRoundDelay, kMaxInitRoundDelay};
};

APIClient& APIClient::shared() {
    static APIClient client(SDKConfig::shared(), SessionStore::shared(),
                            CurlHTTPTransport::shared(), HostRotation::shared(),
                            NetworkMonitor::shared());
    return client;
}

APIClient::APIClient(SDKConfig& config, SessionStore& sessions, HTTPTransport& transport,
                     HostRotation& hosts, NetworkMonitor& network)
    : RequestBuilder(config, sessions, transport), hosts_(hosts), network_(network) {}

nlohmann::json APIClient::commonParameters() const {
    return toJson(CommonParametersSource::current());
}

std::variant<std::string, platform::Error> APIClient::urlFor(std::string_view pathEntry) const {
    auto path = config_.endpointPath(pathEntry);
    if (auto* error = std::get_if<platform::Error>(&path)) {
        return std::move(*error);
    }
    return ConfigFormat::format(entryText(config_.strings().apiURLFormat),
                                {hosts_.currentHost(), std::get<std::string>(path)});
}

void APIClient::requestOrFail(std::variant<std::string, platform::Error> url, nlohmann::json params,
                              Success success, Failure failure) {
    if (auto* error = std::get_if<platform::Error>(&url)) {
        if (failure) {
            failure(std::move(*error));
        }
        return;
    }
    requestURL(std::get<std::string>(std::move(url)), std::move(params), std::move(success),
               std::move(failure));
}

void APIClient::post(std::string_view pathEntry, nlohmann::json params, Success success,
                     Failure failure) {
    requestOrFail(urlFor(pathEntry), std::move(params), std::move(success), std::move(failure));
}

// Init.

void APIClient::requestInit(Success success, Failure failure, std::function<void()> roundFailed) {
    sendInit(std::make_shared<InitSequence>(
        InitSequence{std::move(success), std::move(failure), std::move(roundFailed)}));
}

void APIClient::sendInit(std::shared_ptr<InitSequence> sequence) {
    const auto& strings = config_.strings();
    nlohmann::json params = commonParameters();
    params[entryText(strings.deviceKey)][entryText(strings.initDeviceValueKey)] =
        toJson(DeviceInfoSource::current());
    const long retryCode = std::strtol(entryText(strings.retryErrorCode).c_str(), nullptr, 10);
    requestURL(
        hosts_.currentURL(), std::move(params),
        [this, sequence](nlohmann::json response) {
            handleInitSuccess(response);
            if (sequence->success) {
                sequence->success(std::move(response));
            }
            hosts_.saveIndex();
        },
        [this, sequence, retryCode](platform::Error error) {
            if (!network_.isReachable() || error.code == retryCode) {
                if (sequence->failure) {
                    sequence->failure(std::move(error));
                }
                return;
            }
            hosts_.advance();
            if (++sequence->failedInPass < hosts_.size()) {
                sendInit(sequence);
                return;
            }
            // Every host failed in this pass: wait before the next one.
            sequence->failedInPass = 0;
            ++waitingInitRounds_;
            if (sequence->roundFailed) {
                sequence->roundFailed();
            }
            platform::MainLoop::shared().postAfter(sequence->passDelays.next(),
                                                   lifetime_.guard([this, sequence] {
                                                       --waitingInitRounds_;
                                                       sendInit(sequence);
                                                   }));
        });
}

void APIClient::handleInitSuccess(const nlohmann::json& response) {
    const auto& strings = config_.strings();
    if (auto paths =
            modelFromJson<EndpointPaths>(valueAt(response, entryText(strings.initEndpointsKey)))) {
        config_.setEndpointPaths(std::move(paths));
    }
    const auto& salt = valueAt(valueAt(response, entryText(strings.sdkSchemePrefix)),
                               entryText(strings.initResponseValueKey));
    if (isNotEmptyValue(salt)) {
        config_.setBaseURLHash(salt.get<std::string>());
    }
    const auto& device =
        valueAt(valueAt(response, entryText(strings.deviceKey)), entryText(strings.idKey));
    if (isNotEmptyValue(device)) {
        CommonParametersSource::setDeviceIdentifier(device.get<std::string>());
    }
    if (auto switches = modelFromJson<FeatureSwitches>(
            valueAt(response, entryText(strings.initFeatureSwitchesKey)))) {
        config_.setFeatureSwitches(std::move(*switches));
    }
    if (auto extra = modelFromJson<InitConfigExtraInfo>(
            valueAt(response, entryText(strings.initExtraInfoKey)))) {
        config_.setInitExtraInfo(std::move(extra));
    }
    if (auto partners = modelFromJson<ServerStrings>(
            valueAt(response, entryText(strings.initServerStringsKey)))) {
        config_.setServerStrings(std::move(*partners));
    }
}

// Logins.

std::optional<UserAccount> APIClient::userIn(const nlohmann::json& response) const {
    return modelFromJson<UserAccount>(valueAt(response, entryText(config_.strings().userKey)));
}

RequestBuilder::Success APIClient::storingUser(std::optional<std::string> sentDigest,
                                               Success success, Failure failure) {
    return [this, sentDigest = std::move(sentDigest), success = std::move(success),
            failure = std::move(failure)](nlohmann::json response) {
        auto user = userIn(response);
        if (!user || !hasText(user->userId) || !hasText(user->token)) {
            if (failure) {
                failure(APIError::make(APIError::kInvalidLoginAnswer));
            }
            return;
        }
        // The stored password is a digest: the one this call sent, else that of the password a
        // new account was given, else the one kept for the account.
        if (sentDigest) {
            user->password = sentDigest;
        } else if (hasText(user->password)) {
            user->password = Digest::md5HexOfText(*user->password);
        } else {
            for (const auto& saved : sessions_.savedAccounts()) {
                if (saved.userId == user->userId) {
                    user->password = saved.password;
                }
            }
        }
        storeLoggedInUser(*user);
        if (success) {
            success(std::move(response));
        }
    };
}

void APIClient::storeLoggedInUser(UserAccount user) {
    user.lastLoginTime = nowSeconds();
    if (user.accountName) {
        if (auto saved = sessions_.savedAccountWithName(*user.accountName)) {
            user.loginType = saved->loginType;
        }
    }
    saveUser(user);
}

void APIClient::saveUser(const UserAccount& user) {
    sessions_.saveCurrentUser(user);
    sessions_.upsertSavedAccount(user);
}

RequestBuilder::Success APIClient::updatingCurrentUser(std::function<void(UserAccount&)> change,
                                                       Success success) {
    return
        [this, change = std::move(change), success = std::move(success)](nlohmann::json response) {
            if (auto user = sessions_.currentUser()) {
                change(*user);
                saveUser(*user);
            }
            if (success) {
                success(std::move(response));
            }
        };
}

void APIClient::postLogin(std::variant<std::string, platform::Error> url, nlohmann::json params,
                          std::optional<std::string> sentDigest, Success success, Failure failure) {
    Success storing = storingUser(std::move(sentDigest), std::move(success), failure);
    requestOrFail(std::move(url), std::move(params), std::move(storing), std::move(failure));
}

void APIClient::guestLogin(Success success, Failure failure) {
    postLogin(urlFor("guestLoginPath"), commonParameters(), std::nullopt, std::move(success),
              std::move(failure));
}

nlohmann::json APIClient::accountParameters(const std::string& account,
                                            const std::string& passwordDigest) const {
    const auto& strings = config_.strings();
    nlohmann::json params = commonParameters();
    params[entryText(strings.accountNameKey)] = account;
    params[entryText(strings.passwordKey)] = passwordDigest;
    return params;
}

void APIClient::registerAccount(const std::string& account, const std::string& passwordDigest,
                                Success success, Failure failure) {
    postLogin(urlFor("registerPath"), accountParameters(account, passwordDigest), passwordDigest,
              std::move(success), std::move(failure));
}

void APIClient::loginWithAccount(const std::string& account, const std::string& passwordDigest,
                                 Success success, Failure failure) {
    postLogin(urlFor("accountLoginPath"), accountParameters(account, passwordDigest),
              passwordDigest, std::move(success), std::move(failure));
}

void APIClient::tokenLogin(Success success, Failure failure) {
    postLogin(urlFor("tokenLoginPath"), commonParameters(), std::nullopt, std::move(success),
              std::move(failure));
}

nlohmann::json APIClient::partnerParameters(const std::optional<std::string>& platform,
                                            nlohmann::json credentials) const {
    const auto& strings = config_.strings();
    nlohmann::json params = commonParameters();
    params[entryText(strings.thirdPartyLoginKey)] = {
        {entryText(strings.loginPlatformKey), entryText(platform)},
        {entryText(strings.userKey), std::move(credentials)},
    };
    return params;
}

nlohmann::json APIClient::partnerCredentials(const std::string& userId,
                                             const std::string& token) const {
    const auto& strings = config_.strings();
    return {{entryText(strings.idKey), userId}, {entryText(strings.tokenKey), token}};
}

nlohmann::json APIClient::facebookParameters(const std::string& userId, const std::string& token,
                                             const std::string& authToken,
                                             const std::string& nonce) const {
    const auto& strings = config_.strings();
    nlohmann::json credentials = partnerCredentials(userId, token);
    credentials[entryText(strings.authTokenKey)] = authToken;
    credentials[entryText(strings.nonceKey)] = nonce;
    return partnerParameters(strings.loginPlatformFacebook, std::move(credentials));
}

nlohmann::json APIClient::phoneCodeParameters(const std::string& phone, const std::string& code,
                                              const std::string& areaCode) const {
    const auto& strings = config_.strings();
    nlohmann::json params = commonParameters();
    params[entryText(strings.phoneKey)] = phone;
    params[entryText(strings.smsCodeKey)] = code;
    params[entryText(strings.areaCodeKey)] = areaCode;
    return params;
}

void APIClient::facebookLogin(const std::string& userId, const std::string& token,
                              const std::string& authToken, const std::string& nonce,
                              Success success, Failure failure) {
    Success remembering = updatingCurrentUser(
        [userId, token, authToken, nonce](UserAccount& user) {
            user.thirdPartyUserId = userId;
            user.thirdPartyToken = token;
            user.thirdPartyAuthToken = authToken;
            user.thirdPartyNonce = nonce;
        },
        std::move(success));
    postLogin(urlFor("guestLoginPath"), facebookParameters(userId, token, authToken, nonce),
              std::nullopt, std::move(remembering), std::move(failure));
}

void APIClient::vkLogin(const std::string& userId, const std::string& token, Success success,
                        Failure failure) {
    nlohmann::json params =
        partnerParameters(config_.strings().loginPlatformVK, partnerCredentials(userId, token));
    Success remembering = updatingCurrentUser(
        [userId, token](UserAccount& user) {
            user.vkUserId = userId;
            user.vkToken = token;
        },
        std::move(success));
    postLogin(urlFor("guestLoginPath"), std::move(params), std::nullopt, std::move(remembering),
              std::move(failure));
}

void APIClient::channelLogin(const std::string& userId, const std::string& token, Success success,
                             Failure failure) {
    nlohmann::json params = partnerParameters(config_.strings().loginPlatformChannel,
                                              partnerCredentials(userId, token));
    postLogin(urlFor("guestLoginPath"), std::move(params), std::nullopt, std::move(success),
              std::move(failure));
}

void APIClient::phoneLogin(const std::string& phone, const std::string& code,
                           const std::string& areaCode, const std::optional<std::string>& account,
                           Success success, Failure failure) {
    nlohmann::json params = phoneCodeParameters(phone, code, areaCode);
    if (account) {
        params[entryText(config_.strings().accountNameKey)] = *account;
    }
    Success storing = storingUser(std::nullopt, success, failure);
    // A phone with several accounts answers with their list for the chooser; nobody logs in.
    Success choosing = [this, storing = std::move(storing),
                        success = std::move(success)](nlohmann::json response) {
        auto user = userIn(response);
        if (user && !hasText(user->userId) && user->accounts.is_array() &&
            !user->accounts.empty()) {
            if (success) {
                success(std::move(response));
            }
            return;
        }
        storing(std::move(response));
    };
    requestOrFail(urlFor("phoneLoginPath"), std::move(params), std::move(choosing),
                  std::move(failure));
}

// Account maintenance.

RequestBuilder::Success APIClient::updatingUser(Success success) {
    return [this, success = std::move(success)](nlohmann::json response) {
        const auto& object = valueAt(response, entryText(config_.strings().userKey));
        auto user = sessions_.currentUser();
        if (user && object.is_object()) {
            nlohmann::json merged = toJson(*user);
            merged.merge_patch(object);
            if (auto updated = modelFromJson<UserAccount>(merged)) {
                // The answer does not carry the password digest; keep the stored one.
                updated->password = user->password;
                if (!hasText(updated->token)) {
                    updated->token = user->token;
                }
                saveUser(*updated);
            }
        }
        if (success) {
            success(std::move(response));
        }
    };
}

void APIClient::bindFacebook(const std::string& userId, const std::string& token,
                             const std::string& authToken, const std::string& nonce,
                             Success success, Failure failure) {
    post("facebookLoginPath", facebookParameters(userId, token, authToken, nonce),
         updatingUser(std::move(success)), std::move(failure));
}

void APIClient::bindVK(const std::string& userId, const std::string& token, Success success,
                       Failure failure) {
    nlohmann::json params =
        partnerParameters(config_.strings().loginPlatformVK, partnerCredentials(userId, token));
    post("vkBindPath", std::move(params), updatingUser(std::move(success)), std::move(failure));
}

void APIClient::sendCode(const std::string& type, const std::string& phone,
                         const std::string& areaCode, Success success, Failure failure) {
    const auto& strings = config_.strings();
    nlohmann::json params = commonParameters();
    params[entryText(strings.phoneKey)] = phone;
    params[entryText(strings.smsTypeKey)] = type;
    params[entryText(strings.areaCodeKey)] = areaCode;
    post("sendSmsCodePath", std::move(params), std::move(success), std::move(failure));
}

void APIClient::resetPassword(const std::string& phone, const std::string& code,
                              const std::string& areaCode, const std::string& newPasswordDigest,
                              Success success, Failure failure) {
    nlohmann::json params = phoneCodeParameters(phone, code, areaCode);
    params[entryText(config_.strings().newPasswordKey)] = newPasswordDigest;
    Success updating = [this, newPasswordDigest,
                        success = std::move(success)](nlohmann::json response) {
        const auto& strings = config_.strings();
        const auto& name =
            valueAt(valueAt(response, entryText(strings.userKey)), entryText(strings.nameKey));
        if (name.is_string()) {
            if (auto saved = sessions_.savedAccountWithName(name.get<std::string>())) {
                saved->password = newPasswordDigest;
                sessions_.upsertSavedAccount(*saved);
                if (auto current = sessions_.currentUser();
                    current && current->userId == saved->userId) {
                    current->password = newPasswordDigest;
                    sessions_.saveCurrentUser(*current);
                }
            }
        }
        if (success) {
            success(std::move(response));
        }
    };
    post("resetPasswordPath", std::move(params), std::move(updating), std::move(failure));
}

void APIClient::changePassword(const std::string& oldPasswordDigest,
                               const std::string& newPasswordDigest, Success success,
                               Failure failure) {
    const auto& strings = config_.strings();
    nlohmann::json params = commonParameters();
    params[entryText(strings.oldPasswordKey)] = oldPasswordDigest;
    params[entryText(strings.newPasswordKey)] = newPasswordDigest;
    Success relogin = updatingCurrentUser(
        [newPasswordDigest](UserAccount& user) { user.password = newPasswordDigest; },
        [this, success = std::move(success), failure](nlohmann::json) {
            tokenLogin(success, failure);
        });
    post("changePasswordPath", std::move(params), std::move(relogin), std::move(failure));
}

void APIClient::bindPhone(const std::string& phone, const std::string& code,
                          const std::string& areaCode, Success success, Failure failure) {
    post("bindPhonePath", phoneCodeParameters(phone, code, areaCode), std::move(success),
         std::move(failure));
}

void APIClient::deleteAccount(Success success, Failure failure) {
    post("deleteAccountPath", commonParameters(), std::move(success), std::move(failure));
}

// Reports.

void APIClient::submitRoleInfo(const nlohmann::json& roleInfo, Success success, Failure failure) {
    post("roleReportPath", roleInfo, std::move(success), std::move(failure));
}

void APIClient::reportWithType(const std::string& type, const nlohmann::json& value,
                               Success success, Failure failure) {
    const auto& strings = config_.strings();
    nlohmann::json params = commonParameters();
    params[entryText(strings.typeKey)] = type;
    params[entryText(strings.reportValueKey)] = value;
    post("reportPath", std::move(params), resultList(std::move(success)), std::move(failure));
}

void APIClient::queryWithType(const std::string& type, const nlohmann::json& value,
                              const nlohmann::json& item, Success success, Failure failure) {
    const auto& strings = config_.strings();
    nlohmann::json params = commonParameters();
    params[entryText(strings.typedQueryKey1)] = type;
    params[entryText(strings.typedQueryKey2)] = value;
    params[entryText(strings.typedQueryKey3)] = nlohmann::json::array({item});
    post("reportQueryPath", std::move(params), resultList(std::move(success)), std::move(failure));
}

RequestBuilder::Success APIClient::resultList(Success success) {
    return [this, success = std::move(success)](nlohmann::json response) {
        if (success) {
            success(valueAt(response, entryText(config_.strings().reportResultListKey)));
        }
    };
}

void APIClient::uploadAttributionValue(const std::string& value) {
    nlohmann::json params = commonParameters();
    params[entryText(config_.strings().attributionValueKey)] = value;
    post("attributionValuePath", std::move(params), nullptr, nullptr);
}

// Orders.

void APIClient::createOrder(bool fromWebPage, const nlohmann::json& params, Success success,
                            Failure failure) {
    post(fromWebPage ? "webCreateOrderPath" : "createOrderPath", params, std::move(success),
         std::move(failure));
}

void APIClient::verifyReceipt(const nlohmann::json& receipt, Success success, Failure failure) {
    post("verifyReceiptPath", receipt, std::move(success), std::move(failure));
}

void APIClient::queryOrderStatus(bool fromWebPage, const std::string& orderNumber, Success success,
                                 Failure failure, unsigned retryCount, unsigned attempt) {
    const auto& strings = config_.strings();
    nlohmann::json params;
    params[entryText(strings.idKey)] = orderNumber;
    // Where the order came from: 1 a web page, 0 the game.
    params[entryText(strings.orderQueryExtraKey)] = fromWebPage ? 1 : 0;
    Success polling = [this, fromWebPage, orderNumber, success, failure, retryCount,
                       attempt](nlohmann::json response) {
        const auto& strings = config_.strings();
        const auto& status = valueAt(valueAt(response, entryText(strings.responseDataKey)),
                                     entryText(strings.orderStatusKey));
        const long code = status.is_number() ? status.get<long>() : 0;
        const bool settled = code == 1 || code == -1;
        if (settled || attempt + 1 >= retryCount) {
            if (success) {
                success(std::move(response));
            }
            return;
        }
        platform::MainLoop::shared().postAfter(kOrderStatusRetryDelay, lifetime_.guard([=, this] {
            queryOrderStatus(fromWebPage, orderNumber, success, failure, retryCount, attempt + 1);
        }));
    };
    post(fromWebPage ? "webOrderStatusPath" : "orderStatusPath", std::move(params),
         std::move(polling), std::move(failure));
}

void APIClient::fetchPushConnectionInfo(Success success, Failure failure) {
    post("pushConnectionInfoPath", nlohmann::json::object(), std::move(success),
         std::move(failure));
}

// Expired sessions.

void APIClient::handleTokenExpired(Call call) {
    if (call.renewedSession) {
        fail(call, APIError::make(APIError::kSessionExpired));
        return;
    }
    const auto user = sessions_.currentUser();
    if (!user || !hasText(user->accountName) || !hasText(user->password)) {
        fail(call, APIError::make(APIError::kSessionExpired));
        return;
    }
    auto loginURL = urlFor("accountLoginPath");
    if (auto* error = std::get_if<platform::Error>(&loginURL)) {
        fail(call, std::move(*error));
        return;
    }
    nlohmann::json params = accountParameters(*user->accountName, *user->password);

    auto tokenLoginURL = urlFor("tokenLoginPath");
    const auto* tokenLogin = std::get_if<std::string>(&tokenLoginURL);
    Call relogin{std::get<std::string>(std::move(loginURL)), std::move(params), nullptr, nullptr};
    relogin.renewedSession = true;
    if (tokenLogin && *tokenLogin == call.url) {
        // The expired call was the token login: the account login answers it.
        relogin.success = std::move(call.success);
        relogin.failure = std::move(call.failure);
    } else {
        auto expired = std::make_shared<Call>(std::move(call));
        expired->renewedSession = true;
        relogin.failure = expired->failure;
        relogin.success = storingUser(
            user->password, [this, expired](nlohmann::json) { send(*expired); }, expired->failure);
    }
    send(std::move(relogin));
}

}  // namespace sdk
