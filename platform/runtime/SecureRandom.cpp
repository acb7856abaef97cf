#include "platform/runtime/SecureRandom.h"

#include <climits>

#include <openssl/rand.h>

namespace platform {

bool fillSecureRandom(std::uint8_t* buffer, std::size_t count) {
    while (count > 0) {
        const int chunk =
            count > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(count);
        if (RAND_bytes(buffer, chunk) != 1) {
            return false;
        }
        buffer += chunk;
        count -= static_cast<std::size_t>(chunk);
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> secureRandomBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    if (!fillSecureRandom(bytes.data(), bytes.size())) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace platform
