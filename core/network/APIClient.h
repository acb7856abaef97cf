#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "core/network/RequestBuilder.h"
#include "core/session/UserAccount.h"

namespace sdk {

class HostRotation;
class NetworkMonitor;

// One method per server call. Each builds the call's parameters from configured keys (most
// start from the common parameters), sends them to the current host followed by the call's
// path from the init answer, and hands the answer on; login answers become the current user.
// The init call goes to the host rotation's address and fills the configuration store.
//
// Passwords are passed as their lower-case hex MD5 digests. The API client outlives its calls.
class APIClient : public RequestBuilder {
  public:
    // Init rounds that failed on every host wait this long before the next, doubling up to
    // kMaxInitRoundDelay.
    static constexpr std::chrono::milliseconds kFirstInitRoundDelay{2000};
    static constexpr std::chrono::milliseconds kMaxInitRoundDelay{60000};

    static APIClient& shared();

    APIClient(SDKConfig& config, SessionStore& sessions, HTTPTransport& transport,
              HostRotation& hosts, NetworkMonitor& network);

    // Init: while the network is reachable a failed init moves to the next host at once; after
    // a pass over every host the next pass starts after a delay. The failure block hears the
    // errors the caller may act on: the configured retry error code, or no network; the
    // round-failed block (may be empty) hears of each pass that failed on every host.
    void requestInit(Success success, Failure failure, std::function<void()> roundFailed = {});
    // Init passes waiting for their delay (main thread).
    std::size_t waitingInitRounds() const { return waitingInitRounds_; }

    void guestLogin(Success success, Failure failure);
    void registerAccount(const std::string& account, const std::string& passwordDigest,
                         Success success, Failure failure);
    void loginWithAccount(const std::string& account, const std::string& passwordDigest,
                          Success success, Failure failure);
    void tokenLogin(Success success, Failure failure);
    void facebookLogin(const std::string& userId, const std::string& token,
                       const std::string& authToken, const std::string& nonce, Success success,
                       Failure failure);
    void vkLogin(const std::string& userId, const std::string& token, Success success,
                 Failure failure);
    void channelLogin(const std::string& userId, const std::string& token, Success success,
                      Failure failure);
    void bindFacebook(const std::string& userId, const std::string& token,
                      const std::string& authToken, const std::string& nonce, Success success,
                      Failure failure);
    void bindVK(const std::string& userId, const std::string& token, Success success,
                Failure failure);
    void sendCode(const std::string& type, const std::string& phone, const std::string& areaCode,
                  Success success, Failure failure);
    // Without an account, a phone with several accounts answers with their list (under the
    // user object's accounts) and logs nobody in; the chosen account is then sent along.
    void phoneLogin(const std::string& phone, const std::string& code, const std::string& areaCode,
                    const std::optional<std::string>& account, Success success, Failure failure);
    void resetPassword(const std::string& phone, const std::string& code,
                       const std::string& areaCode, const std::string& newPasswordDigest,
                       Success success, Failure failure);
    // Then a token login, whose answer the blocks get.
    void changePassword(const std::string& oldPasswordDigest, const std::string& newPasswordDigest,
                        Success success, Failure failure);
    void bindPhone(const std::string& phone, const std::string& code, const std::string& areaCode,
                   Success success, Failure failure);
    void deleteAccount(Success success, Failure failure);
    void submitRoleInfo(const nlohmann::json& roleInfo, Success success, Failure failure);
    // The success blocks of the typed report and query get the answer's result list.
    void reportWithType(const std::string& type, const nlohmann::json& value, Success success,
                        Failure failure);
    void queryWithType(const std::string& type, const nlohmann::json& value,
                       const nlohmann::json& item, Success success, Failure failure);
    void uploadAttributionValue(const std::string& value);
    void createOrder(bool fromWebPage, const nlohmann::json& params, Success success,
                     Failure failure);
    void verifyReceipt(const nlohmann::json& receipt, Success success, Failure failure);
    // Asks again, 2.0 s apart, while the status is pending, until the attempt number reaches the
    // retry count; the success block gets the last answer.
    void queryOrderStatus(bool fromWebPage, const std::string& orderNumber, Success success,
                          Failure failure, unsigned retryCount, unsigned attempt = 0);
    void fetchPushConnectionInfo(Success success, Failure failure);

    // The address of a call after init: the current host followed by the path of the entry
    // ("guestLoginPath", ...), or the error when the init answer gave no such path.
    std::variant<std::string, platform::Error> urlFor(std::string_view pathEntry) const;

  protected:
    // Logs in again with the stored account name and password, once per call.
    void handleTokenExpired(Call call) override;

  private:
    struct InitSequence;

    void sendInit(std::shared_ptr<InitSequence> sequence);
    void handleInitSuccess(const nlohmann::json& response);
    // Sends to the URL, or hands its error to the failure block.
    void requestOrFail(std::variant<std::string, platform::Error> url, nlohmann::json params,
                       Success success, Failure failure);
    void post(std::string_view pathEntry, nlohmann::json params, Success success, Failure failure);
    void postLogin(std::variant<std::string, platform::Error> url, nlohmann::json params,
                   std::optional<std::string> sentDigest, Success success, Failure failure);
    std::optional<UserAccount> userIn(const nlohmann::json& response) const;
    // Validates a login answer, stores its user and then calls the success block.
    Success storingUser(std::optional<std::string> sentDigest, Success success, Failure failure);
    void storeLoggedInUser(UserAccount user);
    // Saves the user as the current user and among the saved accounts.
    void saveUser(const UserAccount& user);
    // Applies the change to the current user, if any, saves it, then calls the success block.
    Success updatingCurrentUser(std::function<void(UserAccount&)> change, Success success);
    // Maps the answer's user object over the current user and saves it (binds).
    Success updatingUser(Success success);
    // Calls the success block with the answer's result list.
    Success resultList(Success success);
    nlohmann::json commonParameters() const;
    nlohmann::json accountParameters(const std::string& account,
                                     const std::string& passwordDigest) const;
    nlohmann::json phoneCodeParameters(const std::string& phone, const std::string& code,
                                       const std::string& areaCode) const;
    nlohmann::json partnerParameters(const std::optional<std::string>& platform,
                                     nlohmann::json credentials) const;
    nlohmann::json partnerCredentials(const std::string& userId, const std::string& token) const;
    nlohmann::json facebookParameters(const std::string& userId, const std::string& token,
                                      const std::string& authToken, const std::string& nonce) const;

    HostRotation& hosts_;
    NetworkMonitor& network_;
    std::size_t waitingInitRounds_ = 0;
};

}  // namespace sdk
