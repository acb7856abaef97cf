#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sdk {

// The stored form of a scrambled log line: the line's UTF-8 bytes under the key-prefixed XOR
// form (a fresh random key in front), as Base64 text without line breaks.
class ScrambledLine {
  public:
    // Nothing for an empty line or when the random source fails.
    static std::optional<std::string> encoded(std::string_view line);
    // Nothing unless the text is Base64 of a key and at least one masked byte that unmask to
    // valid UTF-8.
    static std::optional<std::string> decoded(std::string_view stored);
};

}  // namespace sdk
