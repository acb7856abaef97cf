#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sdk {

// The scrambled form of configuration files, images and log lines: a fresh random 16-byte key,
// then the data with byte i XORed with key byte (i mod 16).
class KeyPrefixedXor {
  public:
    static constexpr std::size_t kKeyLength = 16;

    // Empty input gives empty output; nothing when the secure random source fails.
    static std::optional<std::vector<std::uint8_t>> encoded(std::span<const std::uint8_t> bytes);
    // The same into `out`, which holds kKeyLength + bytes.size() bytes, for callers that keep
    // their own buffer; false when the secure random source fails.
    static bool encodeInto(std::span<const std::uint8_t> bytes, std::span<std::uint8_t> out);
    // Input of kKeyLength bytes or fewer gives an empty buffer.
    static std::vector<std::uint8_t> decoded(std::span<const std::uint8_t> bytes);
    // The same without a copy: unmasks the data where it lies, after the key, and answers it.
    static std::span<std::uint8_t> decodedInPlace(std::span<std::uint8_t> bytes);
    // The decoded bytes parsed as JSON; nothing when they do not parse or nest deeper than
    // BoundedJson's limit.
    static std::optional<nlohmann::json> decodedJson(std::span<const std::uint8_t> bytes);
};

}  // namespace sdk
