#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>

#include "core/network/CurlRequest.h"
#include "core/network/HTTPTransport.h"
#include "platform/net/CurlMulti.h"
#include "platform/runtime/LifetimeGuard.h"

namespace sdk {

// The transport over libcurl, on the main loop: sends one request at a time, in the order they
// were asked for, over one reused easy handle on the process's multi handle (so connections stay
// open), and resends a failed send after a fixed delay. Nothing blocks and no thread is started:
// the sockets are watched on the main loop.
//
// Create, use and destroy it on the main thread. Destroying it stops the send under way and
// drops the requests still waiting, without calling their handlers (the shared instance lives
// for the whole process).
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

    // Failed sends waiting for their retry delay to pass.
    std::size_t waitingRetries() const { return waitingRetries_; }

  private:
    struct Sequence;
    struct Outcome;
    struct Attempt {
        std::shared_ptr<const Sequence> sequence;
        unsigned number = 0;
    };

    void enqueue(Attempt attempt);
    void startNext();
    void finished(CURLcode result);
    void deliver(const Attempt& attempt, Outcome outcome);
    static Outcome outcomeOf(HTTPExchange exchange, const Sequence& sequence);

    Timing timing_;
    std::size_t waitingRetries_ = 0;
    CurlEasy easy_;
    // Sends asked for while another is under way, first in first out.
    std::deque<Attempt> queued_;
    Attempt current_;
    std::unique_ptr<CurlRequest> currentRequest_;
    platform::LifetimeGuard lifetime_;
    // Last, so it is stopped first, while the handle and request it uses are still there.
    platform::CurlMulti::Transfer transfer_;
};

}  // namespace sdk
