#include "core/network/CurlConnection.h"

#include <curl/curl.h>

#include <mutex>
#include <stdexcept>

namespace sdk {
namespace {

void initialiseLibraryOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            throw std::runtime_error("libcurl could not be initialised");
        }
    });
}

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* target) {
    auto& body = *static_cast<std::vector<std::uint8_t>*>(target);
    const std::size_t length = size * count;
    if (body.size() + length > CurlConnection::kMaxBodyBytes) {
        return 0;  // libcurl ends the transfer with a write error
    }
    body.insert(body.end(), data, data + length);
    return length;
}

struct HeaderList {
    curl_slist* list = nullptr;
    ~HeaderList() { curl_slist_free_all(list); }
    void add(const std::string& line) {
        curl_slist* grown = curl_slist_append(list, line.c_str());
        if (!grown) {
            throw std::bad_alloc();
        }
        list = grown;
    }
};

}  // namespace

struct CurlConnection::Handle {
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

CurlConnection::CurlConnection(Limits limits)
    : limits_(limits), handle_(std::make_unique<Handle>()) {
    initialiseLibraryOnce();
    handle_->easy = curl_easy_init();
    if (!handle_->easy) {
        throw std::runtime_error("libcurl could not create a handle");
    }
}

CurlConnection::~CurlConnection() {
    curl_easy_cleanup(handle_->easy);
}

HTTPExchange CurlConnection::perform(const HTTPRequest& request) {
    CURL* easy = handle_->easy;
    // Reset drops the previous request's options but keeps open connections.
    curl_easy_reset(easy);
    handle_->errorBuffer[0] = '\0';

    HTTPExchange exchange;
    HeaderList headers;
    for (const auto& [name, value] : request.headers) {
        headers.add(name + ": " + value);
    }
    // libcurl would otherwise announce larger bodies with "Expect: 100-continue" and wait.
    headers.add("Expect:");

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, handle_->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(limits_.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.totalTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.list);
    if (request.method != "POST") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    if (request.method == "POST" || !request.body.empty()) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        // Never null: a null body with a POST makes libcurl read the body from stdin.
        static const char kNoBytes[] = "";
        curl_easy_setopt(
            easy, CURLOPT_POSTFIELDS,
            request.body.empty() ? kNoBytes : reinterpret_cast<const char*>(request.body.data()));
    }
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &exchange.body);

    const CURLcode result = curl_easy_perform(easy);
    exchange.resultCode = static_cast<int>(result);
    if (result != CURLE_OK) {
        exchange.errorText =
            handle_->errorBuffer[0] ? handle_->errorBuffer : curl_easy_strerror(result);
        exchange.body.clear();
    }
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &exchange.status);
    return exchange;
}

}  // namespace sdk
