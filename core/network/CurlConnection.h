#pragma once

#include "core/network/CurlRequest.h"
#include "core/network/HTTPExchange.h"
#include "core/network/HTTPRequest.h"

namespace sdk {

// One libcurl easy handle, reused for every send so that connections to a host stay open between
// requests; each send blocks until its answer is in. Not thread-safe: one send at a time, on one
// thread. The main thread sends through CurlHTTPTransport instead, which does not block.
class CurlConnection {
  public:
    using Limits = CurlLimits;

    static constexpr long kMaxRedirects = CurlRequest::kMaxRedirects;
    static constexpr std::size_t kMaxBodyBytes = CurlRequest::kMaxBodyBytes;

    explicit CurlConnection(Limits limits);
    CurlConnection(const CurlConnection&) = delete;
    CurlConnection& operator=(const CurlConnection&) = delete;

    // Sends the request and waits for the whole answer.
    HTTPExchange perform(const HTTPRequest& request);

  private:
    Limits limits_;
    CurlEasy easy_;
};

}  // namespace sdk
