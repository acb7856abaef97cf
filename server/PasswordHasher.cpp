#include "server/PasswordHasher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <stdexcept>

#include "foundation/encoding/Hex.h"
#include "server/RandomText.h"

namespace server {
namespace {

constexpr int kIterations = 10000;
constexpr std::size_t kHashLength = 32;

}  // namespace

PasswordHasher::Stored PasswordHasher::hash(std::string_view clientDigest) {
    Stored stored;
    stored.salt = RandomText::hex(16);
    stored.hash = derive(clientDigest, stored.salt);
    return stored;
}

bool PasswordHasher::matches(std::string_view clientDigest, const Stored& stored) {
    const std::string candidate = derive(clientDigest, stored.salt);
    return candidate.size() == stored.hash.size() &&
           CRYPTO_memcmp(candidate.data(), stored.hash.data(), candidate.size()) == 0;
}

bool PasswordHasher::isClientDigest(std::string_view text) {
    if (text.size() != 32) {
        return false;
    }
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string PasswordHasher::derive(std::string_view clientDigest, std::string_view salt) {
    std::array<std::uint8_t, kHashLength> out{};
    if (PKCS5_PBKDF2_HMAC(clientDigest.data(), static_cast<int>(clientDigest.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()),
                          static_cast<int>(salt.size()), kIterations, EVP_sha256(),
                          static_cast<int>(out.size()), out.data()) != 1) {
        throw std::runtime_error("PBKDF2 is not available");
    }
    return sdk::Hex::encoded(out);
}

}  // namespace server
