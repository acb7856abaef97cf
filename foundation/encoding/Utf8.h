#pragma once

#include <cstddef>
#include <string_view>

namespace sdk {

// UTF-8 checks and cuts that never split a code point.
class Utf8 {
  public:
    // Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing
    // above U+10FFFF.
    static bool isValid(std::string_view text);
    // The number of code points of valid text.
    static std::size_t length(std::string_view text);
    // The number of UTF-16 code units of valid text (code points above U+FFFF count two), as
    // length limits written for UTF-16 strings count.
    static std::size_t utf16Length(std::string_view text);
    // The first `count` code points of valid text.
    static std::string_view prefix(std::string_view text, std::size_t count);
};

}  // namespace sdk
