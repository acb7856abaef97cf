#pragma once

#include <chrono>
#include <memory>

#include "core/network/HTTPExchange.h"
#include "core/network/HTTPRequest.h"

namespace sdk {

// One libcurl easy handle, reused for every send so that connections to a host stay open between
// requests. Not thread-safe: one send at a time, on one thread.
class CurlConnection {
  public:
    struct Limits {
        std::chrono::milliseconds connectTimeout;
        std::chrono::milliseconds totalTimeout;
    };

    // Redirects are followed at most this many times, and only to http and https addresses.
    static constexpr long kMaxRedirects = 5;
    // A larger response body fails the send rather than filling memory.
    static constexpr std::size_t kMaxBodyBytes = 32u << 20;

    explicit CurlConnection(Limits limits);
    ~CurlConnection();
    CurlConnection(const CurlConnection&) = delete;
    CurlConnection& operator=(const CurlConnection&) = delete;

    // Sends the request and waits for the whole answer.
    HTTPExchange perform(const HTTPRequest& request);

  private:
    struct Handle;
    Limits limits_;
    std::unique_ptr<Handle> handle_;
};

}  // namespace sdk
