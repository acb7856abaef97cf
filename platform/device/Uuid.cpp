#include "platform/device/Uuid.h"

#include "platform/runtime/SecureRandom.h"

#include <array>
#include <cctype>
#include <cstdint>

namespace platform {

std::optional<std::string> randomUuidString() {
    std::array<std::uint8_t, 16> bytes{};
    // Ids are drawn seldom, and the first of a run is often drawn during start-up: from the
    // system, so that it does not set the pooled generator up on the main thread.
    if (!fillSystemRandom(bytes.data(), bytes.size())) {
        return std::nullopt;
    }
    bytes[6] = (bytes[6] & 0x0f) | 0x40;  // version 4
    bytes[8] = (bytes[8] & 0x3f) | 0x80;  // RFC 4122 variant
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0f];
    }
    return text;
}

bool isUuidString(std::string_view text) {
    if (text.size() != 36) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace platform
