#include "foundation/encoding/Hex.h"

#include <array>
#include <cstring>

namespace sdk {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// Both digits of every byte value, so encoding writes one pair per byte without shifting.
constexpr std::array<std::array<char, 2>, 256> makePairTable() {
    std::array<std::array<char, 2>, 256> table{};
    for (int i = 0; i < 256; ++i) {
        table[i] = {kDigits[i >> 4], kDigits[i & 0x0F]};
    }
    return table;
}

// Digit value per character; -1 for a non-digit.
constexpr std::array<std::int8_t, 256> makeValueTable() {
    std::array<std::int8_t, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 10; ++i) {
        table['0' + i] = static_cast<std::int8_t>(i);
    }
    for (int i = 0; i < 6; ++i) {
        table['A' + i] = static_cast<std::int8_t>(10 + i);
        table['a' + i] = static_cast<std::int8_t>(10 + i);
    }
    return table;
}

constexpr auto kPairs = makePairTable();
constexpr auto kValues = makeValueTable();

}  // namespace

int Hex::digitValue(char c) {
    return kValues[static_cast<unsigned char>(c)];
}

std::string Hex::encoded(std::span<const std::uint8_t> bytes) {
    std::string text(bytes.size() * 2, '0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::memcpy(&text[2 * i], kPairs[bytes[i]].data(), 2);
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Hex::decoded(std::string_view text) {
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(text.size() / 2);
    // A non-digit turns the sign bit on; checked once at the end to keep the loop branch-free.
    int invalid = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = kValues[static_cast<unsigned char>(text[2 * i])];
        const int low = kValues[static_cast<unsigned char>(text[2 * i + 1])];
        invalid |= high | low;
        bytes[i] = static_cast<std::uint8_t>(static_cast<unsigned>(high) << 4 |
                                             static_cast<unsigned>(low));
    }
    if (invalid < 0) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace sdk
