#include "core/network/CurlHTTPTransport.h"

#include <string>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/runtime/MainLoop.h"

namespace sdk {

// What stays the same over every send of one request.
struct CurlHTTPTransport::Sequence {
    HTTPRequest request;
    Decoder decoder;
    SuccessHandler success;
    FailureHandler failure;
    unsigned retryCount = 0;
};

struct CurlHTTPTransport::Outcome {
    std::variant<nlohmann::json, platform::Error> result;
    // The send failed on the wire or by its status; it may be sent again.
    bool sendFailed = false;
};

CurlHTTPTransport& CurlHTTPTransport::shared() {
    static CurlHTTPTransport transport;
    return transport;
}

CurlHTTPTransport::CurlHTTPTransport() : CurlHTTPTransport(Timing{}) {}

CurlHTTPTransport::CurlHTTPTransport(Timing timing) : timing_(timing) {}

CurlHTTPTransport::~CurlHTTPTransport() = default;

void CurlHTTPTransport::sendRequest(HTTPRequest request, Decoder decoder, SuccessHandler success,
                                    FailureHandler failure, unsigned retryCount) {
    platform::assertMainThread();
    auto sequence = std::make_shared<const Sequence>(
        Sequence{std::move(request), std::move(decoder), std::move(success), std::move(failure),
                 retryCount});
    enqueue({std::move(sequence), 0});
}

void CurlHTTPTransport::enqueue(Attempt attempt) {
    queued_.push_back(std::move(attempt));
    if (!transfer_.isActive()) {
        startNext();
    }
}

void CurlHTTPTransport::startNext() {
    if (queued_.empty()) {
        return;
    }
    if (!easy_) {
        easy_ = makeCurlEasy();  // at the first send: libcurl may still be loading until then
    }
    current_ = std::move(queued_.front());
    queued_.pop_front();
    currentRequest_ =
        std::make_unique<CurlRequest>(easy_.get(), current_.sequence->request,
                                      CurlLimits{timing_.connectTimeout, timing_.totalTimeout});
    transfer_ = platform::CurlMulti::shared().start(easy_.get(),
                                                    [this](CURLcode result) { finished(result); });
}

void CurlHTTPTransport::finished(CURLcode result) {
    HTTPExchange exchange = currentRequest_->exchange(result);
    const Attempt ended = std::move(current_);
    // The next send goes out before this one's answer is worked on.
    startNext();
    deliver(ended, outcomeOf(std::move(exchange), *ended.sequence));
}

// May be the last thing this transport does: a handler may destroy it.
void CurlHTTPTransport::deliver(const Attempt& attempt, Outcome outcome) {
    const Sequence& sequence = *attempt.sequence;
    if (outcome.sendFailed && attempt.number < sequence.retryCount) {
        ++waitingRetries_;
        platform::MainLoop::shared().postAfter(timing_.retryDelay, lifetime_.guard([this, attempt] {
            --waitingRetries_;
            enqueue({attempt.sequence, attempt.number + 1});
        }));
        return;
    }
    if (auto* object = std::get_if<nlohmann::json>(&outcome.result)) {
        if (sequence.success) {
            sequence.success(std::move(*object));
        }
    } else if (sequence.failure) {
        sequence.failure(std::get<platform::Error>(std::move(outcome.result)));
    }
}

CurlHTTPTransport::Outcome CurlHTTPTransport::outcomeOf(HTTPExchange exchange,
                                                        const Sequence& sequence) {
    if (auto error = errorOf(exchange)) {
        return {std::move(*error), true};
    }
    return {objectOf(std::move(exchange.body), sequence.decoder)};
}

}  // namespace sdk
