#include "core/network/CurlRequest.h"

#include <new>
#include <stdexcept>
#include <string>

namespace sdk {

CurlEasy makeCurlEasy() {
    CurlEasy easy(platform::libcurl().easyInit());
    if (!easy) {
        throw std::runtime_error("libcurl could not create a handle");
    }
    return easy;
}

CurlRequest::CurlRequest(CURL* easy, const HTTPRequest& request, CurlLimits limits) : easy_(easy) {
    const platform::CurlFunctions& curl = platform::libcurl();
    auto addHeader = [this, &curl](const std::string& line) {
        curl_slist* grown = curl.slistAppend(headers_.get(), line.c_str());
        if (grown == nullptr) {
            throw std::bad_alloc();
        }
        headers_.release();
        headers_.reset(grown);
    };
    for (const auto& [name, value] : request.headers) {
        addHeader(name + ": " + value);
    }
    // libcurl would otherwise announce larger bodies with "Expect: 100-continue" and wait.
    addHeader("Expect:");

    // Reset drops the previous request's options but keeps open connections.
    curl.easyReset(easy);
    curl.easySetopt(easy, CURLOPT_URL, request.url.c_str());
    curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(easy, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easySetopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                    static_cast<long>(limits.connectTimeout.count()));
    curl.easySetopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
    curl.easySetopt(easy, CURLOPT_HTTPHEADER, headers_.get());
    if (request.method != "POST") {
        curl.easySetopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    if (request.method == "POST" || !request.body.empty()) {
        curl.easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                        static_cast<curl_off_t>(request.body.size()));
        // Never null: a null body with a POST makes libcurl read the body from stdin.
        static const char kNoBytes[] = "";
        curl.easySetopt(
            easy, CURLOPT_POSTFIELDS,
            request.body.empty() ? kNoBytes : reinterpret_cast<const char*>(request.body.data()));
    }
    curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, &CurlRequest::appendBody);
    curl.easySetopt(easy, CURLOPT_WRITEDATA, &body_);
}

HTTPExchange CurlRequest::exchange(CURLcode result) {
    const platform::CurlFunctions& curl = platform::libcurl();
    HTTPExchange exchange;
    exchange.resultCode = static_cast<int>(result);
    if (result != CURLE_OK) {
        exchange.errorText = errorBuffer_[0] ? errorBuffer_ : curl.easyStrerror(result);
    } else {
        exchange.body = std::move(body_);
    }
    curl.easyGetinfo(easy_, CURLINFO_RESPONSE_CODE, &exchange.status);
    return exchange;
}

std::size_t CurlRequest::appendBody(char* data, std::size_t size, std::size_t count, void* target) {
    auto& body = *static_cast<std::vector<std::uint8_t>*>(target);
    const std::size_t length = size * count;
    if (body.size() + length > kMaxBodyBytes) {
        return 0;  // libcurl ends the transfer with a write error
    }
    body.insert(body.end(), data, data + length);
    return length;
}

}  // namespace sdk
