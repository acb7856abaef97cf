#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/network/HTTPExchange.h"
#include "core/network/HTTPRequest.h"
#include "platform/runtime/Error.h"

namespace sdk {

// Sends prepared requests and hands back their answers as JSON objects. It knows nothing of the
// SDK's envelope (signing, status values): a send fails on the wire or by an HTTP status other
// than 200, and is then sent again, with the same bytes, up to the retry count more times; a
// delivered body goes through the caller's decoder and must parse as a JSON object. Every
// request ends in exactly one success or one failure, delivered on the main loop. Handlers may
// be empty. Main thread.
class HTTPTransport {
  public:
    using Bytes = std::vector<std::uint8_t>;
    // Takes the body bytes and gives the bytes to parse as JSON, or nothing when it cannot.
    using Decoder = std::function<std::optional<Bytes>(std::span<const std::uint8_t>)>;
    using SuccessHandler = std::function<void(nlohmann::json)>;
    using FailureHandler = std::function<void(platform::Error)>;

    static constexpr const char* kErrorDomain = "NetworkCore";
    static constexpr long kEmptyDataCode = -30001;
    static constexpr long kDataProcessingCode = -30002;
    // Failures of the connection itself (refused, timed out, bad address, too many redirects):
    // libcurl's result code and text.
    static constexpr const char* kConnectionErrorDomain = "libcurl";

    virtual ~HTTPTransport() = default;

    virtual void sendRequest(HTTPRequest request, Decoder decoder, SuccessHandler success,
                             FailureHandler failure, unsigned retryCount) = 0;

    // The error a send failed with, or nothing when it delivered a 200 answer to decode.
    static std::optional<platform::Error> errorOf(const HTTPExchange& exchange);
    // A delivered body through the decoder (none: the body as it is), parsed: the JSON object,
    // or why there is none; nesting past platform::BoundedJson's limit is a parsing failure.
    // Decoding and parsing failures are not sent again.
    static std::variant<nlohmann::json, platform::Error> objectOf(Bytes body,
                                                                  const Decoder& decoder);
    static platform::Error httpStatusError(long status);
    static platform::Error emptyDataError();
    static platform::Error dataProcessingError();
};

}  // namespace sdk
