#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace sdk {

// MD5 digests as 32 lower-case hex digits (password digests, request signatures).
class Digest {
  public:
    static std::string md5Hex(std::span<const std::uint8_t> bytes);
    // The text's UTF-8 bytes up to its first zero byte, as C-string callers see them.
    static std::string md5HexOfText(std::string_view text);
    // md5HexOfText(md5Hex(bytes) + salt).
    static std::string md5HexWithSalt(std::span<const std::uint8_t> bytes, std::string_view salt);
};

}  // namespace sdk
