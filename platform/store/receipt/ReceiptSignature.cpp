/*
 * Signs JSON payloads with HMAC-SHA256 and gives a payload back only when its signature matches.
 * `signDocument` joins payload and signature in one JSON text and `sign` adds the Base64; `verify`
 * undoes the Base64 and leaves the rest to `verifyDocument`. Both directions compute the signature
 * over the payload's `dump()`, so a payload has to give the same text again after being parsed. A
 * refusal is an empty optional that does not say why.
 */
#include "platform/store/receipt/ReceiptSignature.h"

#include "platform/runtime/BoundedJson.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>

namespace platform::store {
namespace {

// Two digits a byte, high half first: 0xa5 becomes "a5". Signatures are compared as text, so the
// lower case matters.
std::string hex(const unsigned char* bytes, std::size_t count) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0f];
    }
    return text;
}

std::string base64(const std::string& bytes) {
    // The encoder writes four characters for each group of up to three bytes and then a NUL, hence
    // the extra one: 4 bytes need 4 * ((4 + 2) / 3) + 1 = 9. The length it returns leaves out the
    // NUL, and the resize drops it.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    text.resize(std::size_t(length));
    return text;
}

bool isBase64Digit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

// Strict: whole groups of four, the alphabet only, padding only at the end. OpenSSL's decoder
// alone would let white space through and count padding as data.
std::optional<std::string> fromBase64(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    // At most two '=' are taken off the end. A third stays in the range checked next and fails
    // there, since '=' is not in the alphabet.
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    if (!std::all_of(text.begin(), text.end() - std::ptrdiff_t(padding), isBase64Digit)) {
        return std::nullopt;
    }
    std::string bytes(text.size() / 4 * 3, '\0');
    const int length =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (length < 0 || std::size_t(length) < padding) {
        return std::nullopt;
    }
    // Padding decodes to zero bytes that are still counted: "TQ==" gives a length of 3, and taking
    // off the padding of 2 leaves the single byte "M".
    bytes.resize(std::size_t(length) - padding);
    return bytes;
}

}  // namespace

ReceiptSignature::ReceiptSignature(std::string key) : key_(std::move(key)) {}

std::optional<std::string> ReceiptSignature::signature(const std::string& payload) const {
    // Signing and verifying both come through here, so this one test covers the empty key for
    // both.
    if (key_.empty()) {
        return std::nullopt;
    }
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key_.data(), int(key_.size()),
              reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), mac,
              &length)) {
        return std::nullopt;
    }
    return hex(mac, length);
}

std::optional<std::string> ReceiptSignature::signDocument(const nlohmann::json& payload) const {
    if (!payload.is_object()) {
        return std::nullopt;
    }
    // `dump()` writes object keys in sorted order, so the order in which members were added does
    // not change the signature.
    const std::optional<std::string> mac = signature(payload.dump());
    if (!mac) {
        return std::nullopt;
    }
    return nlohmann::json{{"payload", payload}, {"signature", *mac}}.dump();
}

std::optional<std::string> ReceiptSignature::sign(const nlohmann::json& payload) const {
    const std::optional<std::string> document = signDocument(payload);
    if (!document) {
        return std::nullopt;
    }
    return base64(*document);
}

std::optional<nlohmann::json> ReceiptSignature::verify(std::string_view receipt) const {
    // Tested before decoding allocates anything. Text within this limit decodes to at most
    // `maxDocumentLength` bytes, so it also passes the length test in `verifyDocument`.
    if (receipt.size() > maxReceiptLength) {
        return std::nullopt;
    }
    const std::optional<std::string> document = fromBase64(receipt);
    if (!document) {
        return std::nullopt;
    }
    return verifyDocument(*document);
}

std::optional<nlohmann::json> ReceiptSignature::verifyDocument(std::string_view text) const {
    if (text.size() > maxDocumentLength) {
        return std::nullopt;
    }
    // Receipts come from outside: nesting past the bound would overflow the stack when the
    // payload is serialised to check its signature.
    auto parsed = platform::BoundedJson::parse(text);
    auto* value = std::get_if<nlohmann::json>(&parsed);
    if (!value) {
        return std::nullopt;
    }
    nlohmann::json& document = *value;
    // `contains` has to come before the access, because `operator[]` on a missing key would insert
    // a null member.
    if (!document.is_object() || !document.contains("payload") ||
        !document["payload"].is_object() || !document.contains("signature") ||
        !document["signature"].is_string()) {
        return std::nullopt;
    }
    // Computed from the parsed payload and not from its bytes in the text, so white space or
    // another member order in the document makes no difference.
    const std::optional<std::string> expected = signature(document["payload"].dump());
    const std::string& given = document["signature"].get_ref<const std::string&>();
    // The sizes must agree first, as CRYPTO_memcmp reads the same number of bytes from both
    // buffers. Its running time does not depend on where they differ.
    if (!expected || given.size() != expected->size() ||
        CRYPTO_memcmp(given.data(), expected->data(), given.size()) != 0) {
        return std::nullopt;
    }
    return std::move(document["payload"]);
}

}  // namespace platform::store
