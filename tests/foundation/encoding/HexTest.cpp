#include "foundation/encoding/Hex.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(HexTest, EncodesUpperCaseTwoDigitsPerByte) {
    EXPECT_EQ(sdk::Hex::encoded(Bytes{}), "");
    EXPECT_EQ(sdk::Hex::encoded(Bytes{0x00, 0x0F, 0xA5, 0xFF}), "000FA5FF");
}

TEST(HexTest, DecodesPairsAndRejectsMalformedText) {
    struct Case {
        std::string text;
        std::optional<Bytes> bytes;
    };
    const std::vector<Case> cases = {
        {"", Bytes{}},
        {"000FA5FF", Bytes{0x00, 0x0F, 0xA5, 0xFF}},
        {"000fa5ff", Bytes{0x00, 0x0F, 0xA5, 0xFF}},
        {"aBcD", Bytes{0xAB, 0xCD}},
        {"0", std::nullopt},
        {"ABC", std::nullopt},
        {"0G", std::nullopt},
        {"zz", std::nullopt},
        {" 1", std::nullopt},
        {"+1", std::nullopt},
        {"0x10", std::nullopt},
        {std::string("1\0", 2), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sdk::Hex::decoded(c.text), c.bytes) << '"' << c.text << '"';
    }
}

TEST(HexTest, EveryByteValueRoundTrips) {
    Bytes all(256);
    for (int i = 0; i < 256; ++i) {
        all[i] = static_cast<std::uint8_t>(i);
    }
    const std::string text = sdk::Hex::encoded(all);
    ASSERT_EQ(text.size(), 512u);
    EXPECT_EQ(sdk::Hex::decoded(text), all);
}

}  // namespace
