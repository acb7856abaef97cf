#include "foundation/encoding/Base64.h"

#include <array>
#include <cstring>

namespace sdk {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int8_t kInvalid = -1;

constexpr std::array<std::int8_t, 256> makeDecodeTable() {
    std::array<std::int8_t, 256> table{};
    table.fill(kInvalid);
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    }
    return table;
}

constexpr std::array<std::int8_t, 256> kDecodeTable = makeDecodeTable();

// The two characters of every 12-bit value, so that three bytes encode in two look-ups.
constexpr auto kCharacterPairs = [] {
    std::array<std::array<char, 2>, 4096> pairs{};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        pairs[i] = {kAlphabet[i >> 6], kAlphabet[i & 0x3F]};
    }
    return pairs;
}();

}  // namespace

std::string Base64::encoded(std::span<const std::uint8_t> bytes) {
    std::string text;
    appendEncoded(text, bytes);
    return text;
}

void Base64::appendEncoded(std::string& text, std::span<const std::uint8_t> bytes) {
    const std::size_t start = text.size();
    text.resize(start + (bytes.size() + 2) / 3 * 4);
    char* out = text.data() + start;
    std::size_t i = 0;
    // Six bytes at a time from one 8-byte load, while two bytes past them remain to be read.
    for (; i + 8 <= bytes.size(); i += 6) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        word = __builtin_bswap64(word);  // the first byte in the highest bits
        std::memcpy(out, kCharacterPairs[word >> 52].data(), 2);
        std::memcpy(out + 2, kCharacterPairs[word >> 40 & 0xFFF].data(), 2);
        std::memcpy(out + 4, kCharacterPairs[word >> 28 & 0xFFF].data(), 2);
        std::memcpy(out + 6, kCharacterPairs[word >> 16 & 0xFFF].data(), 2);
        out += 8;
    }
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        std::memcpy(out, kCharacterPairs[group >> 12].data(), 2);
        std::memcpy(out + 2, kCharacterPairs[group & 0xFFF].data(), 2);
        out += 4;
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        const std::uint32_t group = bytes[i] << 16 | (rest == 2 ? bytes[i + 1] << 8 : 0);
        *out++ = kAlphabet[group >> 18];
        *out++ = kAlphabet[group >> 12 & 0x3F];
        *out++ = rest == 2 ? kAlphabet[group >> 6 & 0x3F] : '=';
        *out++ = '=';
    }
}

std::optional<std::vector<std::uint8_t>> Base64::decoded(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 - padding);
    std::size_t written = 0;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool lastGroup = i + 4 == text.size();
        const std::size_t digits = lastGroup ? 4 - padding : 4;
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            std::int8_t value = 0;
            if (j < digits) {
                value = kDecodeTable[static_cast<unsigned char>(text[i + j])];
                if (value == kInvalid) {
                    return std::nullopt;
                }
            }
            group = group << 6 | static_cast<std::uint32_t>(value);
        }
        // Bits that the padding stands for must be zero, so each text has one decoding.
        if ((digits == 3 && (group & 0xFF) != 0) || (digits == 2 && (group & 0xFFFF) != 0)) {
            return std::nullopt;
        }
        const std::size_t count = digits - 1;
        for (std::size_t k = 0; k < count; ++k) {
            bytes[written++] = static_cast<std::uint8_t>(group >> (16 - 8 * k));
        }
    }
    return bytes;
}

}  // namespace sdk
