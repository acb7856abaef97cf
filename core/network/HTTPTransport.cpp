#include "core/network/HTTPTransport.h"

#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/runtime/BoundedJson.h"

namespace sdk {

std::optional<platform::Error> HTTPTransport::errorOf(const HTTPExchange& exchange) {
    if (exchange.resultCode != 0) {
        return platform::Error{kConnectionErrorDomain, exchange.resultCode, exchange.errorText};
    }
    if (exchange.status != 200) {
        return httpStatusError(exchange.status);
    }
    return std::nullopt;
}

std::variant<nlohmann::json, platform::Error> HTTPTransport::objectOf(Bytes body,
                                                                      const Decoder& decoder) {
    std::optional<Bytes> decoded;
    if (decoder) {
        decoded = decoder(body);
    } else {
        decoded = std::move(body);
    }
    if (!decoded) {
        return dataProcessingError();
    }
    if (decoded->empty()) {
        return emptyDataError();
    }
    // Bounded: an answer nested deeper would overflow the stack of every walk after parsing
    // (logging it, storing it in the user defaults).
    auto parsed = platform::BoundedJson::parse(
        std::string_view(reinterpret_cast<const char*>(decoded->data()), decoded->size()));
    auto* object = std::get_if<nlohmann::json>(&parsed);
    if (object == nullptr || !object->is_object()) {
        return dataProcessingError();
    }
    return std::move(*object);
}

platform::Error HTTPTransport::httpStatusError(long status) {
    // The comma is the full-width one (U+FF0C).
    return {kErrorDomain, status,
            "HTTPError\xEF\xBC\x8C"
            "code: " +
                std::to_string(status)};
}

platform::Error HTTPTransport::emptyDataError() {
    return {kErrorDomain, kEmptyDataCode, "The data is empty."};
}

platform::Error HTTPTransport::dataProcessingError() {
    return {kErrorDomain, kDataProcessingCode, "Data processing failed"};
}

}  // namespace sdk
