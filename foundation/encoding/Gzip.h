#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sdk {

// gzip streams of request bodies, optionally with the header bytes masked so the body does not
// announce itself as gzip on the wire.
class Gzip {
  public:
    // Level from 0 to 1 (scaled to zlib's 0..9); a negative level means zlib's default.
    // Empty or already gzipped input comes back unchanged; an unusable level gives nothing.
    static std::optional<std::vector<std::uint8_t>> gzipped(std::span<const std::uint8_t> bytes,
                                                            float level);
    static std::optional<std::vector<std::uint8_t>> gzipped(std::span<const std::uint8_t> bytes);
    // Bodies from the network must not inflate without bound: a few kilobytes of zeros can
    // claim gigabytes.
    static constexpr std::size_t kDefaultOutputLimit = 64 * 1024 * 1024;

    // Inflates a gzip (or zlib) stream. Empty or non-gzip input comes back unchanged; a corrupt
    // or truncated stream, or one that inflates past the limit, gives nothing.
    static std::optional<std::vector<std::uint8_t>> gunzipped(
        std::span<const std::uint8_t> bytes, std::size_t outputLimit = kDefaultOutputLimit);
    static bool isGzipped(std::span<const std::uint8_t> bytes);

    // gzipped(), then header bytes 0, 1, 2 and 4..7 replaced by random bytes; the flags byte (3)
    // and everything from byte 8 on are kept. Nothing when the random source fails.
    static std::optional<std::vector<std::uint8_t>> headerMasked(
        std::span<const std::uint8_t> bytes);
    // Puts back the fixed header 1F 8B 08 00 00 00 00 00 (when longer than 8 bytes), then
    // gunzipped().
    static std::optional<std::vector<std::uint8_t>> headerRestored(
        std::span<const std::uint8_t> bytes, std::size_t outputLimit = kDefaultOutputLimit);
};

}  // namespace sdk
