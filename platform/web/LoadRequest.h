#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/Error.h"
#include "platform/runtime/MainLoop.h"

namespace platform {

// A page load: the address, extra request headers for the page itself (not its
// sub-resources), and how it treats the cache and slow servers.
struct LoadRequest {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    // Revalidate with the server instead of showing cached data.
    bool ignoreCache = false;
    // A load still unfinished after this long is stopped and fails with WebViewError::timedOut.
    std::optional<Duration> timeout;

    // Why the request cannot be sent: an empty address, a header name that is not an HTTP
    // token, or a header value with a line break or NUL (which would forge extra headers).
    std::optional<Error> validationError() const;
};

}  // namespace platform
