#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

#include "core/network/HTTPTransport.h"
#include "platform/runtime/LifetimeGuard.h"

namespace platform {
class SerialQueue;
}

namespace sdk {

class CurlConnection;

// The transport over libcurl: sends one request at a time on its own queue, over one reused
// connection, and resends a failed send after a fixed delay.
//
// Create, use and destroy it on the main thread. Destroying it drops the requests still under
// way without calling their handlers (the shared instance lives for the whole process).
class CurlHTTPTransport : public HTTPTransport {
  public:
    struct Timing {
        std::chrono::milliseconds connectTimeout{std::chrono::seconds(15)};
        std::chrono::milliseconds totalTimeout{std::chrono::seconds(60)};
        std::chrono::milliseconds retryDelay{2000};
    };

    static CurlHTTPTransport& shared();

    CurlHTTPTransport();
    explicit CurlHTTPTransport(Timing timing);
    ~CurlHTTPTransport() override;
    CurlHTTPTransport(const CurlHTTPTransport&) = delete;
    CurlHTTPTransport& operator=(const CurlHTTPTransport&) = delete;

    // A failed send is sent again retryDelay after its failure.
    void sendRequest(HTTPRequest request, Decoder decoder, SuccessHandler success,
                     FailureHandler failure, unsigned retryCount) override;

    // Failed sends waiting for their retry delay to pass (main thread).
    std::size_t waitingRetries() const { return waitingRetries_; }

  private:
    struct Sequence;
    struct Outcome;

    void attempt(std::shared_ptr<const Sequence> sequence, unsigned attemptNumber);
    static Outcome outcomeOf(HTTPExchange exchange, const Sequence& sequence);

    Timing timing_;
    std::size_t waitingRetries_ = 0;
    platform::LifetimeGuard lifetime_;
    std::unique_ptr<CurlConnection> connection_;
    // Last, so it is destroyed first: the send under way finishes before the connection goes.
    std::unique_ptr<platform::SerialQueue> queue_;
};

}  // namespace sdk
