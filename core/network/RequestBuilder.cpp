#include "core/network/RequestBuilder.h"

#include <chrono>
#include <string>
#include <utility>

#include "core/network/APIError.h"
#include "core/network/HTTPTransport.h"
#include "core/session/SessionStore.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/ConfigFormat.h"
#include "foundation/config/EmptyValue.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/encoding/Digest.h"
#include "foundation/encoding/Gzip.h"
#include "foundation/logging/LogPrettyPrinter.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/runtime/JsonLookup.h"

namespace sdk {
namespace {

// The text under the key, or the empty text.
std::string textOrEmptyAt(const nlohmann::json& object, const std::string& key) {
    return entryText(platform::textAt(object, key));
}

const LogPrettyPrinter& printer() {
    static const LogPrettyPrinter shared;
    return shared;
}

}  // namespace

RequestBuilder::RequestBuilder(SDKConfig& config, SessionStore& sessions, HTTPTransport& transport)
    : config_(config), sessions_(sessions), transport_(transport) {}

nlohmann::json RequestBuilder::parametersWithSession(nlohmann::json params) const {
    const auto& strings = config_.strings();
    if (!params.is_object()) {
        params = nlohmann::json::object();
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    params[entryText(strings.timestampKey)] = std::to_string(seconds);
    if (const auto user = sessions_.currentUser()) {
        params[entryText(strings.userKey)] = {
            {entryText(strings.tokenKey), entryText(user->token)},
            {entryText(strings.idKey), entryText(user->userId)},
        };
    }
    return params;
}

std::variant<HTTPRequest, platform::Error> RequestBuilder::requestWithURL(
    std::string_view url, std::span<const std::uint8_t> json) const {
    const auto& strings = config_.strings();
    auto body = Gzip::headerMasked(json);
    if (!body) {
        return APIError::make(APIError::kEncodingFailed);
    }
    const std::string signature = Digest::md5HexWithSalt(*body, config_.baseURLHash());
    HTTPRequest request;
    request.url = std::string(url) +
                  ConfigFormat::format(entryText(strings.signatureQueryFormat), {signature});
    request.method = entryText(strings.httpMethod);
    request.headers = {{entryText(strings.firstHeaderName), entryText(strings.firstHeaderValue)},
                       {entryText(strings.secondHeaderName), entryText(strings.secondHeaderValue)}};
    request.body = std::move(*body);
    return request;
}

void RequestBuilder::requestURL(std::string url, nlohmann::json params, Success success,
                                Failure failure) {
    send(Call{std::move(url), std::move(params), std::move(success), std::move(failure)});
}

void RequestBuilder::send(Call call) {
    const auto& strings = config_.strings();
    const nlohmann::json params = parametersWithSession(call.params);
    SDK_LOG(LogLevels::kDebug, strings.requestLogFormat1, call.url,
            printer().descriptionOfParameters(params));

    const std::string text = params.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto request = requestWithURL(call.url, std::span(bytes, text.size()));
    if (auto* error = std::get_if<platform::Error>(&request)) {
        fail(call, std::move(*error));
        return;
    }
    auto shared = std::make_shared<Call>(std::move(call));
    transport_.sendRequest(
        std::get<HTTPRequest>(std::move(request)),
        [](std::span<const std::uint8_t> body) { return Gzip::headerRestored(body); },
        lifetime_.guard([this, shared](nlohmann::json response) {
            SDK_LOG(LogLevels::kDebug, config_.strings().requestLogFormat2,
                    printer().descriptionOfValue(response));
            handleResponse(std::move(*shared), std::move(response));
        }),
        lifetime_.guard([this, shared](platform::Error error) {
            SDK_LOG(LogLevels::kError, config_.strings().requestLogFormat3,
                    printer().descriptionOfError(error));
            fail(*shared, std::move(error));
        }),
        retryCount_);
}

void RequestBuilder::handleResponse(Call call, nlohmann::json response) {
    const auto& strings = config_.strings();
    const std::string status = textOrEmptyAt(response, entryText(strings.statusKey));
    if (!status.empty() && status == entryText(strings.statusRedirect)) {
        std::string target = textOrEmptyAt(response, entryText(strings.urlKey));
        if (target.empty()) {
            fail(call, APIError::make(APIError::kUnknownStatus));
        } else if (call.redirects >= kMaxRedirects) {
            fail(call, APIError::make(APIError::kTooManyRedirects));
        } else {
            call.url = std::move(target);
            ++call.redirects;
            send(std::move(call));
        }
    } else if (!status.empty() && status == entryText(strings.statusError)) {
        fail(call, APIError::serverError(textOrEmptyAt(response, entryText(strings.messageKey))));
    } else if (!status.empty() && status == entryText(strings.statusSuccess)) {
        const std::string alert = textOrEmptyAt(response, entryText(strings.alertMessageKey));
        if (call.success) {
            call.success(std::move(response));
        }
        if (!isEmptyText(alert) && alertHandler_) {
            alertHandler_(alert);
        }
    } else if (!status.empty() && status == entryText(strings.jsActionLogout)) {
        handleTokenExpired(std::move(call));
    } else {
        fail(call, APIError::make(APIError::kUnknownStatus));
    }
}

void RequestBuilder::handleTokenExpired(Call call) {
    fail(call, APIError::make(APIError::kSessionExpired));
}

void RequestBuilder::fail(const Call& call, platform::Error error) {
    if (call.failure) {
        call.failure(std::move(error));
    }
}

}  // namespace sdk
