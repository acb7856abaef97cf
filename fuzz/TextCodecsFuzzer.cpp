// The text codecs of signed requests, URLs and pages: hex, Base64, percent-encoding, query
// parameters, URL parts and UTF-8. Any text decodes without fault, what decodes encodes back to
// the same text, and any bytes encode and decode back.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/encoding/Base64.h"
#include "foundation/encoding/Hex.h"
#include "foundation/encoding/UrlEncoding.h"
#include "foundation/encoding/UrlParts.h"
#include "foundation/encoding/Utf8.h"
#include "fuzz/FuzzSupport.h"

namespace {

using fuzzing::require;

// Takes the same input twice: as hex text, which must encode back if it decodes, and as raw bytes,
// which must survive encoding and decoding.
void hex(std::string_view text, std::span<const std::uint8_t> bytes) {
    if (const auto decoded = sdk::Hex::decoded(text)) {
        // The encoder writes upper-case digits while accepted text may hold lower-case ones, so
        // "0aff" is compared as "0AFF".
        std::string upper(text);
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        require(sdk::Hex::encoded(*decoded) == upper, "decoded hex encodes back");
    }
    const auto back = sdk::Hex::decoded(sdk::Hex::encoded(bytes));
    require(back && std::equal(back->begin(), back->end(), bytes.begin(), bytes.end()),
            "hex of any bytes decodes back");
}

// Decoded text must come back exactly, so the decoder has to refuse a second spelling of the same
// bytes: "QR==" carries the byte of "QQ==" plus a stray bit, and would encode back as "QQ==".
void base64(std::string_view text, std::span<const std::uint8_t> bytes) {
    if (const auto decoded = sdk::Base64::decoded(text)) {
        require(sdk::Base64::encoded(*decoded) == text, "decoded Base64 encodes back");
    }
    const std::string encoded = sdk::Base64::encoded(bytes);
    // The leading x shows that appending keeps what the string already held.
    std::string appended = "x";
    sdk::Base64::appendEncoded(appended, bytes);
    require(appended == "x" + encoded, "appended Base64 is the encoded text");
    const auto back = sdk::Base64::decoded(encoded);
    require(back && std::equal(back->begin(), back->end(), bytes.begin(), bytes.end()),
            "Base64 of any bytes decodes back");
}

void percent(std::string_view text) {
    const bool valid = sdk::Utf8::isValid(text);
    const auto back = sdk::UrlEncoding::percentDecoded(sdk::UrlEncoding::urlEncoded(text));
    require(back.has_value() == valid, "percent-encoded text decodes exactly when it is UTF-8");
    // A missing result passes here, because the check above has already tied it to text that is
    // not UTF-8.
    require(!back || *back == text, "percent-encoded text decodes back");
    if (const auto decoded = sdk::UrlEncoding::percentDecoded(text)) {
        require(sdk::Utf8::isValid(*decoded), "percent-decoded text is UTF-8");
    }
    for (const auto& [key, value] : sdk::UrlEncoding::queryParameters(text)) {
        require(sdk::Utf8::isValid(value), "query values are UTF-8");
    }
    if (const auto parts = sdk::UrlParts::parse(text)) {
        // The result is dropped; the call only has to run without fault on whatever parsed.
        parts->origin();
    }
}

// Text that is not UTF-8 is skipped, as it has no code points to count. A two-byte character
// followed by a four-byte one makes 6 bytes, 2 code points and 3 UTF-16 units, and its half is the
// first character alone.
void utf8(std::string_view text) {
    if (!sdk::Utf8::isValid(text)) {
        return;
    }
    const std::size_t length = sdk::Utf8::length(text);
    require(length <= text.size(), "a code point takes a byte or more");
    require(sdk::Utf8::utf16Length(text) >= length, "a code point takes one UTF-16 unit or two");
    const std::string_view half = sdk::Utf8::prefix(text, length / 2);
    require(sdk::Utf8::isValid(half) && sdk::Utf8::length(half) == length / 2,
            "a prefix is whole code points");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const std::string_view text = fuzzing::textOf(bytes);
    hex(text, bytes);
    base64(text, bytes);
    percent(text);
    utf8(text);
    return 0;
}
