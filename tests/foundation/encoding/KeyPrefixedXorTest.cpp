#include "foundation/encoding/KeyPrefixedXor.h"

#include "platform/runtime/SecureRandom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(KeyPrefixedXorTest, RoundTripsWithTheKeyInFront) {
    for (const std::size_t length : {1u, 15u, 16u, 17u, 31u, 32u, 33u, 1000u, 65536u}) {
        const Bytes input = platform::secureRandomBytes(length).value();
        const auto encoded = sdk::KeyPrefixedXor::encoded(input);
        ASSERT_TRUE(encoded) << length;
        ASSERT_EQ(encoded->size(), length + 16) << length;
        for (std::size_t i = 0; i < length; ++i) {
            ASSERT_EQ((*encoded)[16 + i], input[i] ^ (*encoded)[i % 16]) << length << " at " << i;
        }
        EXPECT_EQ(sdk::KeyPrefixedXor::decoded(*encoded), input) << length;
        Bytes inPlace = *encoded;
        const auto plain = sdk::KeyPrefixedXor::decodedInPlace(inPlace);
        EXPECT_EQ(Bytes(plain.begin(), plain.end()), input) << length;
        EXPECT_EQ(plain.data(), inPlace.data() + 16) << length;
    }
}

TEST(KeyPrefixedXorTest, EveryEncodingHasAFreshKey) {
    const Bytes input = bytesOf("the same configuration text");
    const Bytes first = sdk::KeyPrefixedXor::encoded(input).value();
    const Bytes second = sdk::KeyPrefixedXor::encoded(input).value();
    EXPECT_NE(Bytes(first.begin(), first.begin() + 16), Bytes(second.begin(), second.begin() + 16));
}

TEST(KeyPrefixedXorTest, DecodesAKnownForm) {
    Bytes form(16);
    for (std::size_t i = 0; i < 16; ++i) {
        form[i] = static_cast<std::uint8_t>(i * 17);
    }
    const Bytes plain = bytesOf("{\"k\":[1,2,3],\"name\":\"value\"}");
    for (std::size_t i = 0; i < plain.size(); ++i) {
        form.push_back(plain[i] ^ form[i % 16]);
    }
    EXPECT_EQ(sdk::KeyPrefixedXor::decoded(form), plain);
    EXPECT_EQ(sdk::KeyPrefixedXor::decodedJson(form),
              nlohmann::json::parse(R"({"k":[1,2,3],"name":"value"})"));
}

TEST(KeyPrefixedXorTest, ShortInputsDecodeToNothing) {
    for (const std::size_t length : {0u, 1u, 15u, 16u}) {
        const Bytes input(length, 0xAB);
        EXPECT_EQ(sdk::KeyPrefixedXor::decoded(input), Bytes{}) << length;
        Bytes inPlace = input;
        EXPECT_TRUE(sdk::KeyPrefixedXor::decodedInPlace(inPlace).empty()) << length;
        EXPECT_EQ(inPlace, input) << length;
        EXPECT_EQ(sdk::KeyPrefixedXor::decodedJson(input), std::nullopt) << length;
    }
    EXPECT_EQ(sdk::KeyPrefixedXor::encoded(Bytes{}), Bytes{});
}

TEST(KeyPrefixedXorTest, JsonDecodingGivesNothingForBrokenJson) {
    const std::vector<std::string> cases = {
        "{\"a\":", "not json", "{} trailing", "\xff",
        // Nested past the bound every parse of outside JSON keeps.
        std::string(100000, '[') + std::string(100000, ']')};
    for (const auto& text : cases) {
        const Bytes encoded = sdk::KeyPrefixedXor::encoded(bytesOf(text)).value();
        EXPECT_EQ(sdk::KeyPrefixedXor::decodedJson(encoded), std::nullopt) << text.substr(0, 20);
    }
    const Bytes list = sdk::KeyPrefixedXor::encoded(bytesOf("[1, \"two\"]")).value();
    EXPECT_EQ(sdk::KeyPrefixedXor::decodedJson(list), nlohmann::json::parse("[1,\"two\"]"));
}

}  // namespace
