#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/network/HTTPExchange.h"
#include "core/network/HTTPRequest.h"
#include "platform/net/CurlLibrary.h"

namespace sdk {

struct CurlLimits {
    std::chrono::milliseconds connectTimeout;
    std::chrono::milliseconds totalTimeout;
};

// An easy handle that cleans itself up.
struct CurlEasyDeleter {
    void operator()(CURL* easy) const { platform::libcurl().easyCleanup(easy); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;
CurlEasy makeCurlEasy();

// One request set on an easy handle, and the answer it collects. Setting it resets the handle's
// earlier options (open connections stay). The request, this object and the handle must stay
// alive until the transfer has ended or been stopped.
class CurlRequest {
  public:
    // Redirects are followed at most this many times, and only to http and https addresses.
    static constexpr long kMaxRedirects = 5;
    // A larger response body fails the send rather than filling memory.
    static constexpr std::size_t kMaxBodyBytes = 32u << 20;

    CurlRequest(CURL* easy, const HTTPRequest& request, CurlLimits limits);
    CurlRequest(const CurlRequest&) = delete;
    CurlRequest& operator=(const CurlRequest&) = delete;

    // What the transfer gave, once libcurl has ended it with this result; the body moves out.
    HTTPExchange exchange(CURLcode result);

  private:
    static std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* target);

    struct HeaderListDeleter {
        void operator()(curl_slist* list) const { platform::libcurl().slistFreeAll(list); }
    };

    CURL* easy_;
    std::unique_ptr<curl_slist, HeaderListDeleter> headers_;
    std::vector<std::uint8_t> body_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace sdk
