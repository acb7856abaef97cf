#include "foundation/encoding/KeyPrefixedXor.h"

#include "platform/runtime/BoundedJson.h"
#include "platform/runtime/SecureRandom.h"

#include <algorithm>
#include <cstring>

namespace sdk {
namespace {

// 32 bytes: two copies of the key side by side. The compiler lowers operations on it to the
// widest vector instructions the clone below is built for.
using Block = std::uint8_t __attribute__((vector_size(32)));

// out[i] = in[i] ^ key[i mod 16]. Whole 32-byte blocks go through vector registers, the tail
// byte by byte. `in` and `out` may be the same bytes. Built once for AVX2 and once for any
// x86-64; the loader picks the one the processor runs.
__attribute__((target_clones("avx2", "default"))) void xorWithKey(const std::uint8_t* key,
                                                                  const std::uint8_t* in,
                                                                  std::uint8_t* out,
                                                                  std::size_t length) {
    Block keys;
    std::memcpy(&keys, key, KeyPrefixedXor::kKeyLength);
    std::memcpy(reinterpret_cast<std::uint8_t*>(&keys) + KeyPrefixedXor::kKeyLength, key,
                KeyPrefixedXor::kKeyLength);
    std::size_t i = 0;
    for (; i + sizeof(Block) <= length; i += sizeof(Block)) {
        Block block;
        std::memcpy(&block, in + i, sizeof block);
        block ^= keys;
        std::memcpy(out + i, &block, sizeof block);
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
    if (!encodeInto(bytes, out)) {
        return std::nullopt;
    }
    return out;
}

bool KeyPrefixedXor::encodeInto(std::span<const std::uint8_t> bytes, std::span<std::uint8_t> out) {
    if (!platform::fillSecureRandom(out.data(), kKeyLength)) {
        return false;
    }
    xorWithKey(out.data(), bytes.data(), out.data() + kKeyLength, bytes.size());
    return true;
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
