#include "core/network/CurlConnection.h"

namespace sdk {

CurlConnection::CurlConnection(Limits limits) : limits_(limits) {}

HTTPExchange CurlConnection::perform(const HTTPRequest& request) {
    if (!easy_) {
        easy_ = makeCurlEasy();  // at the first send: libcurl may still be loading until then
    }
    CurlRequest prepared(easy_.get(), request, limits_);
    return prepared.exchange(platform::libcurl().easyPerform(easy_.get()));
}

}  // namespace sdk
