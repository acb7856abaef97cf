#include "foundation/encoding/Digest.h"

#include <openssl/evp.h>

#include <array>
#include <cstring>
#include <stdexcept>

namespace sdk {
namespace {

constexpr std::size_t kMd5Length = 16;

std::string md5HexOfRange(const void* data, std::size_t length) {
    std::array<unsigned char, kMd5Length> digest{};
    unsigned int digestLength = 0;
    if (EVP_Digest(data, length, digest.data(), &digestLength, EVP_md5(), nullptr) != 1 ||
        digestLength != kMd5Length) {
        // Only an unusable crypto library gets here; a wrong digest would be worse than none.
        throw std::runtime_error("MD5 is not available");
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(kMd5Length * 2, '0');
    for (std::size_t i = 0; i < kMd5Length; ++i) {
        hex[2 * i] = kDigits[digest[i] >> 4];
        hex[2 * i + 1] = kDigits[digest[i] & 0x0F];
    }
    return hex;
}

}  // namespace

std::string Digest::md5Hex(std::span<const std::uint8_t> bytes) {
    return md5HexOfRange(bytes.data(), bytes.size());
}

std::string Digest::md5HexOfText(std::string_view text) {
    const void* zero = text.empty() ? nullptr : std::memchr(text.data(), 0, text.size());
    const std::size_t length =
        zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - text.data()) : text.size();
    return md5HexOfRange(text.data(), length);
}

std::string Digest::md5HexWithSalt(std::span<const std::uint8_t> bytes, std::string_view salt) {
    std::string salted = md5Hex(bytes);
    salted.append(salt);
    return md5HexOfText(salted);
}

}  // namespace sdk
