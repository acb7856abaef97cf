#include "foundation/encoding/KeyPrefixedXor.h"

#include "platform/runtime/BoundedJson.h"
#include "platform/runtime/SecureRandom.h"

#include <algorithm>
#include <cstring>

namespace sdk {
namespace {

// out[i] = in[i] ^ key[i mod 16]. Whole 16-byte blocks go through two 64-bit words (the compiler
// turns this into vector instructions); the tail goes byte by byte. `in` and `out` may be the
// same bytes.
void xorWithKey(const std::uint8_t* key, const std::uint8_t* in, std::uint8_t* out,
                std::size_t length) {
    std::uint64_t keyWords[2];
    std::memcpy(keyWords, key, sizeof keyWords);
    std::size_t i = 0;
    for (; i + KeyPrefixedXor::kKeyLength <= length; i += KeyPrefixedXor::kKeyLength) {
        std::uint64_t block[2];
        std::memcpy(block, in + i, sizeof block);
        block[0] ^= keyWords[0];
        block[1] ^= keyWords[1];
        std::memcpy(out + i, block, sizeof block);
    }
    for (; i < length; ++i) {
        out[i] = in[i] ^ key[i % KeyPrefixedXor::kKeyLength];
    }
}

}  // namespace

std::optional<std::vector<std::uint8_t>> KeyPrefixedXor::encoded(
    std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return std::vector<std::uint8_t>{};
    }
    std::vector<std::uint8_t> out(kKeyLength + bytes.size());
    if (!platform::fillSecureRandom(out.data(), kKeyLength)) {
        return std::nullopt;
    }
    xorWithKey(out.data(), bytes.data(), out.data() + kKeyLength, bytes.size());
    return out;
}

void KeyPrefixedXor::encodeWithKey(std::span<const std::uint8_t> bytes,
                                   std::span<const std::uint8_t, kKeyLength> key,
                                   std::span<std::uint8_t> out) {
    std::copy(key.begin(), key.end(), out.begin());
    xorWithKey(key.data(), bytes.data(), out.data() + kKeyLength, bytes.size());
}

std::vector<std::uint8_t> KeyPrefixedXor::decoded(std::span<const std::uint8_t> bytes) {
    if (bytes.size() <= kKeyLength) {
        return {};
    }
    std::vector<std::uint8_t> out(bytes.size() - kKeyLength);
    xorWithKey(bytes.data(), bytes.data() + kKeyLength, out.data(), out.size());
    return out;
}

std::span<std::uint8_t> KeyPrefixedXor::decodedInPlace(std::span<std::uint8_t> bytes) {
    if (bytes.size() <= kKeyLength) {
        return {};
    }
    const std::span<std::uint8_t> data = bytes.subspan(kKeyLength);
    xorWithKey(bytes.data(), data.data(), data.data(), data.size());
    return data;
}

std::optional<nlohmann::json> KeyPrefixedXor::decodedJson(std::span<const std::uint8_t> bytes) {
    const std::vector<std::uint8_t> plain = decoded(bytes);
    auto parsed =
        platform::BoundedJson::parse({reinterpret_cast<const char*>(plain.data()), plain.size()});
    if (auto* value = std::get_if<nlohmann::json>(&parsed)) {
        return std::move(*value);
    }
    return std::nullopt;
}

}  // namespace sdk
