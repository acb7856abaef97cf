#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/HTTPExchange.h"
#include "core/network/HTTPRequest.h"
#include "platform/runtime/Error.h"

namespace platform {
class SerialQueue;
}

namespace sdk {

class CurlConnection;

// Sends prepared requests one at a time on its own queue, checks the HTTP outcome, turns the
// body into a JSON object through the caller's decoder, resends failed sends after a fixed delay,
// and delivers every result on the main loop: exactly one success or one failure per request.
//
// Create, use and destroy it on the main thread. Destroying it drops the requests still under
// way without calling their handlers (the shared instance lives for the whole process).
class HTTPTransport {
  public:
    using Bytes = std::vector<std::uint8_t>;
    // Takes the body bytes and gives the bytes to parse as JSON, or nothing when it cannot.
    using Decoder = std::function<std::optional<Bytes>(std::span<const std::uint8_t>)>;
    using SuccessHandler = std::function<void(nlohmann::json)>;
    using FailureHandler = std::function<void(platform::Error)>;

    static constexpr const char* kErrorDomain = "NetworkCore";
    static constexpr long kEmptyDataCode = -30001;
    static constexpr long kDataProcessingCode = -30002;
    // Failures of the connection itself (refused, timed out, bad address, too many redirects):
    // libcurl's result code and text.
    static constexpr const char* kConnectionErrorDomain = "libcurl";

    struct Timing {
        std::chrono::milliseconds connectTimeout{std::chrono::seconds(15)};
        std::chrono::milliseconds totalTimeout{std::chrono::seconds(60)};
        std::chrono::milliseconds retryDelay{2000};
    };

    static HTTPTransport& shared();

    HTTPTransport();
    explicit HTTPTransport(Timing timing);
    ~HTTPTransport();
    HTTPTransport(const HTTPTransport&) = delete;
    HTTPTransport& operator=(const HTTPTransport&) = delete;

    // Sends the request; a send that fails (connection error or a status other than 200) is sent
    // again, with the same bytes, retryDelay after its failure, up to retryCount more times.
    // Decoding and parsing failures are reported at once. Handlers may be empty.
    void sendRequest(HTTPRequest request, Decoder decoder, SuccessHandler success,
                     FailureHandler failure, unsigned retryCount);

    // Failed sends waiting for their retry delay to pass (main thread).
    std::size_t waitingRetries() const { return waitingRetries_; }

    // The error a send failed with, or nothing when it delivered a 200 answer to decode.
    static std::optional<platform::Error> errorOf(const HTTPExchange& exchange);
    static platform::Error httpStatusError(long status);
    static platform::Error emptyDataError();
    static platform::Error dataProcessingError();

  private:
    struct Sequence;
    struct Outcome;

    void attempt(std::shared_ptr<const Sequence> sequence, unsigned attemptNumber);
    static Outcome outcomeOf(HTTPExchange exchange, const Sequence& sequence);

    Timing timing_;
    std::size_t waitingRetries_ = 0;
    std::shared_ptr<char> alive_;
    std::unique_ptr<CurlConnection> connection_;
    // Last, so it is destroyed first: the send under way finishes before the connection goes.
    std::unique_ptr<platform::SerialQueue> queue_;
};

}  // namespace sdk
