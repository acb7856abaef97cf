#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/HTTPTransport.h"
#include "platform/runtime/MainLoop.h"

namespace sdk::testing {

// A transport that answers from a script instead of the wire: every send takes the next queued
// exchange (a status and body bytes, or a connection error) and is recorded as it was sent. A
// failed send is sent again at once, taking the next exchange, while retries remain; decoding,
// parsing and the one delivery on the main loop are the real transport's.
class ScriptedTransport : public HTTPTransport {
  public:
    void queue(HTTPExchange exchange) { script_.push_back(std::move(exchange)); }
    static HTTPExchange answer(long status, Bytes body) {
        return HTTPExchange{0, "", status, std::move(body)};
    }
    static HTTPExchange connectionError(int code, std::string text) {
        return HTTPExchange{code, std::move(text), 0, {}};
    }

    // Every send so far, oldest first; retries included.
    const std::vector<HTTPRequest>& sent() const { return sent_; }
    bool scriptUsedUp() const { return script_.empty(); }

    void sendRequest(HTTPRequest request, Decoder decoder, SuccessHandler success,
                     FailureHandler failure, unsigned retryCount) override {
        HTTPExchange exchange;
        for (unsigned attempt = 0; attempt <= retryCount; ++attempt) {
            sent_.push_back(request);
            exchange = next();
            if (!errorOf(exchange)) {
                break;
            }
        }
        std::variant<nlohmann::json, platform::Error> result;
        if (auto error = errorOf(exchange)) {
            result = std::move(*error);
        } else {
            result = objectOf(std::move(exchange.body), decoder);
        }
        platform::MainLoop::shared().post([result = std::move(result), success = std::move(success),
                                           failure = std::move(failure)]() mutable {
            if (auto* object = std::get_if<nlohmann::json>(&result)) {
                if (success) {
                    success(std::move(*object));
                }
            } else if (failure) {
                failure(std::get<platform::Error>(std::move(result)));
            }
        });
    }

  private:
    HTTPExchange next() {
        if (script_.empty()) {
            ADD_FAILURE() << "a send found no scripted answer: " << sent_.back().url;
            return connectionError(7, "no scripted answer");
        }
        HTTPExchange exchange = std::move(script_.front());
        script_.pop_front();
        return exchange;
    }

    std::deque<HTTPExchange> script_;
    std::vector<HTTPRequest> sent_;
};

}  // namespace sdk::testing
