#include "core/network/CurlHTTPTransport.h"

#include <string>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "core/network/CurlConnection.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/SerialQueue.h"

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

CurlHTTPTransport::CurlHTTPTransport(Timing timing)
    : timing_(timing),
      connection_(std::make_unique<CurlConnection>(
          CurlConnection::Limits{timing.connectTimeout, timing.totalTimeout})),
      queue_(std::make_unique<platform::SerialQueue>("sdk.network.transport")) {}

CurlHTTPTransport::~CurlHTTPTransport() = default;

void CurlHTTPTransport::sendRequest(HTTPRequest request, Decoder decoder, SuccessHandler success,
                                    FailureHandler failure, unsigned retryCount) {
    auto sequence = std::make_shared<const Sequence>(
        Sequence{std::move(request), std::move(decoder), std::move(success), std::move(failure),
                 retryCount});
    attempt(std::move(sequence), 0);
}

void CurlHTTPTransport::attempt(std::shared_ptr<const Sequence> sequence, unsigned attemptNumber) {
    CurlConnection* connection = connection_.get();
    // Made here, on the main thread, and run there once the send is done.
    auto deliver =
        lifetime_.guard([this, sequence, attemptNumber](std::shared_ptr<Outcome> outcome) {
            if (outcome->sendFailed && attemptNumber < sequence->retryCount) {
                ++waitingRetries_;
                platform::MainLoop::shared().postAfter(
                    timing_.retryDelay, lifetime_.guard([this, sequence, attemptNumber] {
                        --waitingRetries_;
                        attempt(sequence, attemptNumber + 1);
                    }));
                return;
            }
            if (auto* object = std::get_if<nlohmann::json>(&outcome->result)) {
                if (sequence->success) {
                    sequence->success(std::move(*object));
                }
            } else if (sequence->failure) {
                sequence->failure(std::get<platform::Error>(std::move(outcome->result)));
            }
        });
    queue_->async([connection, sequence = std::move(sequence),
                   deliver = std::move(deliver)]() mutable {
        auto outcome =
            std::make_shared<Outcome>(outcomeOf(connection->perform(sequence->request), *sequence));
        platform::MainLoop::shared().post([deliver, outcome]() mutable { deliver(outcome); });
    });
}

CurlHTTPTransport::Outcome CurlHTTPTransport::outcomeOf(HTTPExchange exchange,
                                                        const Sequence& sequence) {
    if (auto error = errorOf(exchange)) {
        return {std::move(*error), true};
    }
    return {objectOf(std::move(exchange.body), sequence.decoder)};
}

}  // namespace sdk
