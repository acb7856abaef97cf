/*
 * Downloads an image on a serial queue and delivers the result on the main loop. The address is
 * checked first, then fetch runs one blocking curl transfer whose bytes collect gathers up to the
 * limit. The main loop then turns the outcome into an image or an error: transfer errors first,
 * then the HTTP status, then decoding.
 */
#include "adapters/ImageDownload.h"

#include <utility>

#include "platform/net/CurlLibrary.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/SerialQueue.h"
#include "platform/ui/Image.h"

namespace sdk {
namespace {

struct Fetched {
    long status = 0;
    std::string body;
    std::optional<platform::Error> error;
};

struct Sink {
    std::string body;
    std::size_t limit;
    bool tooLarge = false;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t bytes = size * count;
    // A body of exactly the limit passes: with 8388608 bytes allowed, the next byte stops the
    // transfer.
    if (sink->body.size() + bytes > sink->limit) {
        sink->tooLarge = true;
        return 0;  // ends the transfer
    }
    sink->body.append(data, bytes);
    return bytes;
}

bool isWebAddress(const std::string& url) {
    // The size checks refuse a bare scheme, which is 7 or 8 characters long. The comparison is
    // case-sensitive, so an upper-case scheme is refused too.
    return (url.rfind("http://", 0) == 0 && url.size() > 7) ||
           (url.rfind("https://", 0) == 0 && url.size() > 8);
}

platform::Error downloadError(long code, std::string message) {
    return platform::Error{ImageDownload::kErrorDomain, code, std::move(message)};
}

Fetched fetch(const std::string& url, std::size_t maxBytes) {
    Fetched fetched;
    const platform::CurlFunctions& curl = platform::libcurl();
    CURL* easy = curl.easyInit();
    if (!easy) {
        fetched.error = downloadError(ImageDownload::kInvalidURL, "Invalid URL");
        return fetched;
    }
    Sink sink{{}, maxBytes};
    curl.easySetopt(easy, CURLOPT_URL, url.c_str());
    curl.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is therefore not followed; its status, such as 302, reaches the caller as an HTTP
    // error.
    curl.easySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, 2000L);
    curl.easySetopt(easy, CURLOPT_TIMEOUT_MS, 10000L);
    // Keeps curl from using signals for its timeouts, which is needed off the main thread.
    curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl.easySetopt(easy, CURLOPT_WRITEDATA, &sink);
    const CURLcode result = curl.easyPerform(easy);
    // Must come before the cleanup, which frees the handle. The status stays 0 if no response
    // arrived.
    curl.easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &fetched.status);
    curl.easyCleanup(easy);
    // Checked before the curl result, because stopping in collect also makes curl report a write
    // error, which would hide the real reason.
    if (sink.tooLarge) {
        fetched.error = downloadError(ImageDownload::kTooLarge, "Image too large");
    } else if (result != CURLE_OK) {
        fetched.error = downloadError(result, curl.easyStrerror(result));
    }
    fetched.body = std::move(sink.body);
    return fetched;
}

platform::SerialQueue& downloadQueue() {
    // Never deleted, so a download still running at process exit does not meet a destroyed queue.
    static platform::SerialQueue* queue = new platform::SerialQueue("sdk.adapters.image-download");
    return *queue;
}

}  // namespace

void ImageDownload::downloadImageWithURL(const std::string& url, Completion completion,
                                         std::size_t maxBytes) {
    if (!completion) {
        return;
    }
    if (!isWebAddress(url)) {
        platform::MainLoop::shared().post(
            [completion] { completion(nullptr, downloadError(kInvalidURL, "Invalid URL")); });
        return;
    }
    downloadQueue().async([url, completion, maxBytes] {
        Fetched fetched = fetch(url, maxBytes);
        platform::MainLoop::shared().post([fetched = std::move(fetched), completion] {
            if (fetched.error) {
                completion(nullptr, fetched.error);
            } else if (fetched.status != 200) {
                // Codes in this domain come from three sources: the class's own are negative,
                // curl's are small positive numbers, and here the HTTP status itself is used, so a
                // 404 gives code 404. Any status but 200 fails, even 204.
                completion(nullptr,
                           downloadError(fetched.status, "HTTP " + std::to_string(fetched.status)));
            } else if (auto image = platform::ui::Image::fromBytes(fetched.body)) {
                completion(std::move(image), std::nullopt);
            } else {
                completion(nullptr, downloadError(kNotAnImage, "Failed to decode image data"));
            }
        });
    });
}

}  // namespace sdk
