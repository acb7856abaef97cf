#include "foundation/logging/LineScrambler.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "foundation/encoding/Base64.h"
#include "foundation/encoding/Utf8.h"

namespace sdk {

std::optional<std::string> LineScrambler::scrambled(std::string_view line) {
    std::string stored;
    if (!appendScrambled(line, stored)) {
        return std::nullopt;
    }
    return stored;
}

bool LineScrambler::appendScrambled(std::string_view line, std::string& out) {
    if (line.empty()) {
        return false;
    }
    // Most lines are masked on the stack; a long one takes a buffer of its own.
    const std::size_t size = KeyPrefixedXor::kKeyLength + line.size();
    std::array<std::uint8_t, 1024> small;
    std::vector<std::uint8_t> large;
    if (size > small.size()) {
        large.resize(size);
    }
    const std::span<std::uint8_t> masked =
        size > small.size() ? std::span<std::uint8_t>(large) : std::span(small).first(size);
    if (!KeyPrefixedXor::encodeInto(
            std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size()), masked)) {
        return false;
    }
    Base64::appendEncoded(out, masked);
    return true;
}

std::optional<std::string> LineScrambler::unscrambled(std::string_view stored) {
    const auto bytes = Base64::decoded(stored);
    if (!bytes || bytes->size() <= KeyPrefixedXor::kKeyLength) {
        return std::nullopt;
    }
    const std::vector<std::uint8_t> plain = KeyPrefixedXor::decoded(*bytes);
    std::string text(plain.begin(), plain.end());
    if (!Utf8::isValid(text)) {
        return std::nullopt;
    }
    return text;
}

LineScrambler::UnscrambledText LineScrambler::unscrambledText(std::string_view stored) {
    UnscrambledText result;
    std::size_t start = 0;
    for (std::size_t end = stored.find('\n'); end != std::string_view::npos;
         start = end + 1, end = stored.find('\n', start)) {
        if (const auto line = unscrambled(stored.substr(start, end - start))) {
            result.text += *line;
            result.text += '\n';
        } else {
            ++result.badLines;
        }
    }
    result.unfinished = start < stored.size();
    return result;
}

}  // namespace sdk
