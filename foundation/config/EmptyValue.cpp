#include "foundation/config/EmptyValue.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace sdk {

namespace {

// White space and line breaks: U+0009-U+000D, U+0085 and the separators (space, line and
// paragraph separators) of Unicode.
bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Decodes the code point at `i` and moves past it; nothing for a malformed sequence
// (stray or missing continuation bytes, overlong forms, surrogates, beyond U+10FFFF).
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<std::uint8_t>(text[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    std::size_t length;
    char32_t c;
    char32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() - i < length) {
        return std::nullopt;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<std::uint8_t>(text[i + k]);
        if ((byte & 0xC0) != 0x80) {
            return std::nullopt;
        }
        c = (c << 6) | (byte & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    i += length;
    return c;
}

}  // namespace

bool isEmptyText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = nextCodePoint(text, i);
        if (!c || !isWhiteSpace(*c)) {
            return false;
        }
    }
    return true;
}

bool isEmptyText(const std::string& text) {
    return isEmptyText(std::string_view(text));
}

bool isEmptyText(const char* text) {
    return !text || isEmptyText(std::string_view(text));
}

bool isEmptyText(const std::optional<std::string>& text) {
    return !text || isEmptyText(std::string_view(*text));
}

bool isNotEmptyText(const std::optional<std::string>& text) {
    return !isEmptyText(text);
}

bool isEmptyValue(const nlohmann::json& value) {
    return !value.is_string() || isEmptyText(value.get_ref<const std::string&>());
}

bool isNotEmptyValue(const nlohmann::json& value) {
    return !isEmptyValue(value);
}

}  // namespace sdk
