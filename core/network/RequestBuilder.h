#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "core/network/HTTPRequest.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/LifetimeGuard.h"

namespace sdk {

class HTTPTransport;
class SDKConfig;
class SessionStore;

// The one send path of every server call: adds the time stamp and the session user to the
// call's parameters, turns them into a gzip body with a masked header, signs it, sends it
// through the transport with the configured method and headers, and sorts the answer by its
// status value (redirect, error, success, token expired). Every call ends in exactly one of
// its two blocks, on the main loop; destroying the builder drops the calls still under way.
// A success answer's alert text goes to the owner's alert handler, after the success block.
// Main thread.
class RequestBuilder {
  public:
    using Success = std::function<void(nlohmann::json response)>;
    using Failure = std::function<void(platform::Error error)>;
    // Gets the non-empty alert text of a success answer.
    using ServerAlertHandler = std::function<void(const std::string& text)>;

    static constexpr unsigned kDefaultRetryCount = 6;
    static constexpr int kMaxRedirects = 5;

    RequestBuilder(SDKConfig& config, SessionStore& sessions, HTTPTransport& transport);
    virtual ~RequestBuilder() = default;
    RequestBuilder(const RequestBuilder&) = delete;
    RequestBuilder& operator=(const RequestBuilder&) = delete;

    // How often the transport resends a failed send of one request.
    unsigned retryCount() const { return retryCount_; }
    void setRetryCount(unsigned count) { retryCount_ = count; }
    // Without a handler, alert texts are dropped.
    void setServerAlertHandler(ServerAlertHandler handler) { alertHandler_ = std::move(handler); }

    void requestURL(std::string url, nlohmann::json params, Success success, Failure failure);

    // The parameters (an object, or null for none) with the time stamp and, when a user is
    // logged in, the user's id and token.
    nlohmann::json parametersWithSession(nlohmann::json params) const;
    // The signed request for the URL and the JSON text of the parameters, or why there is none.
    std::variant<HTTPRequest, platform::Error> requestWithURL(
        std::string_view url, std::span<const std::uint8_t> json) const;

  protected:
    // One call as it travels: its URL and own parameters (the session is added at each send),
    // its blocks, and what it went through.
    struct Call {
        std::string url;
        nlohmann::json params;
        Success success;
        Failure failure;
        int redirects = 0;
        bool renewedSession = false;
    };

    void send(Call call);
    // The token-expired status. Here the call fails; the API client logs in again.
    virtual void handleTokenExpired(Call call);
    static void fail(const Call& call, platform::Error error);

    SDKConfig& config_;
    SessionStore& sessions_;
    // Work scheduled for later does nothing once the builder is gone.
    platform::LifetimeGuard lifetime_;

  private:
    void handleResponse(Call call, nlohmann::json response);

    HTTPTransport& transport_;
    unsigned retryCount_ = kDefaultRetryCount;
    ServerAlertHandler alertHandler_;
};

}  // namespace sdk
