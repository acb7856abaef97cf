#include "core/network/CurlConnection.h"

namespace sdk {

CurlConnection::CurlConnection(Limits limits) : limits_(limits), easy_(makeCurlEasy()) {}

HTTPExchange CurlConnection::perform(const HTTPRequest& request) {
    CurlRequest prepared(easy_.get(), request, limits_);
    return prepared.exchange(curl_easy_perform(easy_.get()));
}

}  // namespace sdk
