#include "core/network/HTTPTransport.h"

#include <string>
#include <utility>
#include <variant>

#include "core/network/CurlConnection.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/SerialQueue.h"

namespace sdk {

// What stays the same over every send of one request.
struct HTTPTransport::Sequence {
    HTTPRequest request;
    Decoder decoder;
    SuccessHandler success;
    FailureHandler failure;
    unsigned retryCount = 0;
};

struct HTTPTransport::Outcome {
    std::variant<nlohmann::json, platform::Error> result;
    // The send failed on the wire or by its status; it may be sent again.
    bool sendFailed = false;
};

HTTPTransport& HTTPTransport::shared() {
    static HTTPTransport transport;
    return transport;
}

HTTPTransport::HTTPTransport() : HTTPTransport(Timing{}) {}

HTTPTransport::HTTPTransport(Timing timing)
    : timing_(timing),
      alive_(std::make_shared<char>()),
      connection_(std::make_unique<CurlConnection>(
          CurlConnection::Limits{timing.connectTimeout, timing.totalTimeout})),
      queue_(std::make_unique<platform::SerialQueue>("sdk.network.transport")) {}

HTTPTransport::~HTTPTransport() = default;

void HTTPTransport::sendRequest(HTTPRequest request, Decoder decoder, SuccessHandler success,
                                FailureHandler failure, unsigned retryCount) {
    auto sequence = std::make_shared<const Sequence>(
        Sequence{std::move(request), std::move(decoder), std::move(success), std::move(failure),
                 retryCount});
    attempt(std::move(sequence), 0);
}

void HTTPTransport::attempt(std::shared_ptr<const Sequence> sequence, unsigned attemptNumber) {
    std::weak_ptr<char> alive = alive_;
    CurlConnection* connection = connection_.get();
    queue_->async([this, alive, connection, sequence = std::move(sequence), attemptNumber] {
        auto outcome =
            std::make_shared<Outcome>(outcomeOf(connection->perform(sequence->request), *sequence));
        platform::MainLoop::shared().post([this, alive, sequence, outcome, attemptNumber] {
            if (alive.expired()) {
                return;
            }
            if (outcome->sendFailed && attemptNumber < sequence->retryCount) {
                ++waitingRetries_;
                platform::MainLoop::shared().postAfter(timing_.retryDelay,
                                                       [this, alive, sequence, attemptNumber] {
                                                           if (!alive.expired()) {
                                                               --waitingRetries_;
                                                               attempt(sequence, attemptNumber + 1);
                                                           }
                                                       });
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
    });
}

HTTPTransport::Outcome HTTPTransport::outcomeOf(HTTPExchange exchange, const Sequence& sequence) {
    if (auto error = errorOf(exchange)) {
        return {std::move(*error), true};
    }
    std::optional<Bytes> decoded;
    if (sequence.decoder) {
        decoded = sequence.decoder(exchange.body);
    } else {
        decoded = std::move(exchange.body);
    }
    if (!decoded) {
        return {dataProcessingError()};
    }
    if (decoded->empty()) {
        return {emptyDataError()};
    }
    nlohmann::json parsed = nlohmann::json::parse(decoded->begin(), decoded->end(), nullptr, false);
    if (!parsed.is_object()) {
        return {dataProcessingError()};
    }
    return {std::move(parsed)};
}

std::optional<platform::Error> HTTPTransport::errorOf(const HTTPExchange& exchange) {
    if (exchange.resultCode != 0) {
        return platform::Error{kConnectionErrorDomain, exchange.resultCode, exchange.errorText};
    }
    if (exchange.status != 200) {
        return httpStatusError(exchange.status);
    }
    return std::nullopt;
}

platform::Error HTTPTransport::httpStatusError(long status) {
    // The comma is the full-width one (U+FF0C).
    return {kErrorDomain, status,
            "HTTPError\xEF\xBC\x8C"
            "code: " +
                std::to_string(status)};
}

platform::Error HTTPTransport::emptyDataError() {
    return {kErrorDomain, kEmptyDataCode, "The data is empty."};
}

platform::Error HTTPTransport::dataProcessingError() {
    return {kErrorDomain, kDataProcessingCode, "Data processing failed"};
}

}  // namespace sdk
