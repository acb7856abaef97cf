/*
 * Performs one blocking HTTP request per call on a fresh libcurl handle, collecting the body
 * through a write callback and reporting either an HTTP status or a transport error.
 */
#include "tests/support/LoopbackHttpClient.h"

#include <curl/curl.h>

#include <mutex>

namespace testsupport {
namespace {

// libcurl may call this several times for one answer. Returning less than it was given would abort
// the transfer.
size_t appendBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

}  // namespace

HttpReply LoopbackHttpClient::request(const std::string& method, const std::string& url,
                                      const std::string& body,
                                      const std::vector<std::string>& headers) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    HttpReply reply;
    CURL* curl = curl_easy_init();
    // An empty Expect header stops libcurl from adding its own, which would make larger uploads
    // wait for a 100 Continue.
    curl_slist* headerList = curl_slist_append(nullptr, "Expect:");
    for (const auto& header : headers) {
        headerList = curl_slist_append(headerList, header.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);
    if (method != "GET") {
        // libcurl keeps only the pointer, and body outlives the transfer. The explicit size lets
        // zero bytes through. This option implies POST, but the custom request above still sets
        // the method name.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    const CURLcode code = curl_easy_perform(curl);
    reply.transportError = static_cast<int>(code);
    // An answer such as 400 or 502 also counts as CURLE_OK, so tests read it from status, not
    // transportError.
    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    } else {
        reply.errorText = curl_easy_strerror(code);
    }
    curl_slist_free_all(headerList);
    curl_easy_cleanup(curl);
    return reply;
}

}  // namespace testsupport
