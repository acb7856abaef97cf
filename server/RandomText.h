#pragma once

#include <cstddef>
#include <string>

namespace server {

// Unpredictable texts from the system's secure random source (tokens, salts, codes, ids).
class RandomText {
  public:
    // 2 * byteCount lower-case hex digits.
    static std::string hex(std::size_t byteCount);
    // `length` decimal digits, each uniform.
    static std::string digits(std::size_t length);
};

}  // namespace server
