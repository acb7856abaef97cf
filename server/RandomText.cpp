#include "server/RandomText.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/runtime/SecureRandom.h"

namespace server {
namespace {

std::vector<std::uint8_t> randomBytes(std::size_t count) {
    auto bytes = platform::secureRandomBytes(count);
    if (!bytes) {
        // A guessable token or code would be worse than a failed request.
        throw std::runtime_error("the secure random source failed");
    }
    return *bytes;
}

}  // namespace

std::string RandomText::hex(std::size_t byteCount) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (auto byte : randomBytes(byteCount)) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

std::string RandomText::digits(std::size_t length) {
    std::string text;
    while (text.size() < length) {
        for (auto byte : randomBytes(length)) {
            // 250 is the largest multiple of 10 below 256: rejecting the rest keeps digits uniform.
            if (byte < 250 && text.size() < length) {
                text += static_cast<char>('0' + byte % 10);
            }
        }
    }
    return text;
}

}  // namespace server
