#include "foundation/encoding/Base64.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>

#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Base64Test, Rfc4648VectorsBothWays) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(sdk::Base64::encoded(bytesOf(plain)), encoded) << plain;
        EXPECT_EQ(sdk::Base64::decoded(encoded), bytesOf(plain)) << encoded;
    }
}

TEST(Base64Test, EncodesAsOpenSslDoesAtEveryLengthAndOffset) {
    std::mt19937 random(7);
    Bytes input(300);
    for (auto& byte : input) {
        byte = static_cast<std::uint8_t>(random());
    }
    for (std::size_t offset = 0; offset < 8; ++offset) {
        for (std::size_t length = 0; length + offset <= input.size(); ++length) {
            const std::span<const std::uint8_t> piece(input.data() + offset, length);
            std::string expected(4 * ((length + 2) / 3) + 1, '\0');
            expected.resize(static_cast<std::size_t>(
                EVP_EncodeBlock(reinterpret_cast<unsigned char*>(expected.data()), piece.data(),
                                static_cast<int>(length))));
            std::string appended = "kept:";
            sdk::Base64::appendEncoded(appended, piece);
            ASSERT_EQ(appended, "kept:" + expected) << "offset " << offset << " length " << length;
        }
    }
}

TEST(Base64Test, UsesTheStandardAlphabetForHighBits) {
    EXPECT_EQ(sdk::Base64::encoded(Bytes{0xFB, 0xFF, 0xBF}), "+/+/");
    EXPECT_EQ(sdk::Base64::decoded("+/+/"), (Bytes{0xFB, 0xFF, 0xBF}));
}

TEST(Base64Test, RejectsMalformedText) {
    const std::vector<std::string> cases = {
        "Zg",        // missing padding
        "Zg=",       // length not a multiple of 4
        "Zm9v\n",    // line break
        "Zm 9",      // space
        "Zm-_",      // URL-safe alphabet
        "Z===",      // too much padding
        "====",      // padding only
        "Zg==Zm9v",  // padding in the middle
        "Z=g=",      // padding between digits
        "Zh==",      // bits under the padding not zero
        "Zm9=",      // bits under the padding not zero
        std::string("Zm9\0", 4),
    };
    for (const auto& text : cases) {
        EXPECT_EQ(sdk::Base64::decoded(text), std::nullopt) << '"' << text << '"';
    }
}

TEST(Base64Test, EveryByteValueRoundTripsAtEachTailLength) {
    Bytes all(256);
    for (int i = 0; i < 256; ++i) {
        all[i] = static_cast<std::uint8_t>(255 - i);
    }
    for (std::size_t length : {254u, 255u, 256u}) {
        const Bytes input(all.begin(), all.begin() + length);
        EXPECT_EQ(sdk::Base64::decoded(sdk::Base64::encoded(input)), input) << length;
    }
}

}  // namespace
