#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/encoding/KeyPrefixedXor.h"

namespace sdk {

// The stored form of a scrambled log line: the line's UTF-8 bytes under the key-prefixed XOR
// form (a fresh random key in front), as Base64 text without line breaks.
class LineScrambler {
  public:
    // Nothing for an empty line or when the random source fails. Any thread.
    static std::optional<std::string> scrambled(std::string_view line);
    // The same appended to `out`; false, with `out` untouched, when there is nothing.
    static bool appendScrambled(std::string_view line, std::string& out);
    // Nothing unless the text is Base64 of a key and at least one masked byte that unmask to
    // valid UTF-8.
    static std::optional<std::string> unscrambled(std::string_view stored);

    // A stored file's text read back: each line that decodes, with its line feed, in order.
    struct UnscrambledText {
        std::string text;
        // Stored lines that do not decode.
        std::size_t badLines = 0;
        // The text ends in a piece without its line feed: an append that did not finish, never
        // read.
        bool unfinished = false;
    };
    static UnscrambledText unscrambledText(std::string_view stored);
};

}  // namespace sdk
