#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <functional>
#include <memory>

namespace platform {

// libcurl's multi interface driven by the main loop: the sockets of every transfer are watched
// on the loop, libcurl's timer runs on the real clock (libcurl keeps its own time, so its
// connect and total timeouts hold while tests move the test clock), and each transfer's end is
// reported on the main thread. One multi handle keeps the connections it opened and reuses them
// for later transfers to the same host.
//
// Main thread only. Completions run from the loop, never from inside start() or libcurl's own
// callbacks, so a completion may start, cancel or destroy transfers (its own included) or the
// multi itself, and may run a nested loop in which the other transfers keep moving.
class CurlMulti {
  public:
    using Completion = std::function<void(CURLcode result)>;

  private:
    struct Impl;
    struct TransferState;

  public:
    // A transfer under way. Destroying or cancelling it takes its easy handle out of the multi
    // handle and its completion is never called.
    class Transfer {
      public:
        Transfer() = default;
        Transfer(Transfer&&) noexcept;
        Transfer& operator=(Transfer&&) noexcept;
        Transfer(const Transfer&) = delete;
        Transfer& operator=(const Transfer&) = delete;
        ~Transfer();

        // Not from inside a libcurl callback of the same transfer (write, header, progress).
        void cancel();
        // True until the completion has been called or the transfer was cancelled.
        bool isActive() const;

      private:
        friend class CurlMulti;
        explicit Transfer(std::shared_ptr<TransferState> state);
        std::shared_ptr<TransferState> state_;
    };

    static CurlMulti& shared();

    CurlMulti();
    // Cancels the transfers still under way.
    ~CurlMulti();
    CurlMulti(const CurlMulti&) = delete;
    CurlMulti& operator=(const CurlMulti&) = delete;

    // Starts an easy handle whose options are set; the completion is called once, with
    // libcurl's result, when the transfer ends. The easy handle and every buffer its options
    // point to must stay alive until then or until the transfer is cancelled. The multi handle
    // uses the easy handle's CURLOPT_PRIVATE while the transfer runs. When libcurl refuses the
    // handle, the completion gets CURLE_FAILED_INIT from the loop.
    [[nodiscard]] Transfer start(CURL* easy, Completion completion);

    // Transfers under way, and sockets watched on the loop.
    std::size_t activeTransfers() const;
    std::size_t watchedSockets() const;

  private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
