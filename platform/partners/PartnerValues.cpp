/*
 * Stateless helpers that turn raw bytes and JSON members into the text used in partner addresses
 * and ids.
 */
#include "platform/partners/PartnerValues.h"

#include "platform/runtime/SecureRandom.h"

namespace platform::partners {

std::string percentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // char may be signed, and a negative value shifted right would index outside kHex. As
        // unsigned, the byte 0xC3 gives "%C3".
        const auto byte = static_cast<unsigned char>(c);
        const bool alphanumeric =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alphanumeric || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string randomHex(std::size_t byteCount) {
    static constexpr char kHex[] = "0123456789abcdef";
    const auto bytes = secureRandomBytes(byteCount);
    std::string text;
    if (bytes) {
        for (const auto byte : *bytes) {
            // Two digits for each byte keep leading zeros: 0x0A gives "0a", and 16 bytes give 32
            // characters.
            text += kHex[byte >> 4];
            text += kHex[byte & 0x0F];
        }
    }
    return text;
}

std::string idTextAt(const nlohmann::json& answer, const std::string& key) {
    if (!answer.is_object()) {
        return {};
    }
    const auto found = answer.find(key);
    if (found == answer.end()) {
        return {};
    }
    if (found->is_string()) {
        return found->get<std::string>();
    }
    // Only integers qualify: 42 gives "42", while 42.0 is stored as a floating-point number and
    // gives empty text.
    if (found->is_number_integer()) {
        return found->dump();
    }
    return {};
}

}  // namespace platform::partners
