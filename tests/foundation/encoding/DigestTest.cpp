#include "foundation/encoding/Digest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(DigestTest, Rfc1321VectorsInBothForms) {
    struct Case {
        std::string input;
        std::string md5;
    };
    const std::vector<Case> cases = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {"пароль", "e242f36f4f95f12966da8fa2efd59992"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sdk::Digest::md5Hex(bytesOf(c.input)), c.md5) << c.input;
        EXPECT_EQ(sdk::Digest::md5HexOfText(c.input), c.md5) << c.input;
    }
}

TEST(DigestTest, TextFormStopsAtFirstZeroByteButBytesFormDoesNot) {
    const std::string text("abc\0def", 7);
    EXPECT_EQ(sdk::Digest::md5HexOfText(text), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_NE(sdk::Digest::md5Hex(bytesOf(text)), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(DigestTest, SaltIsAppendedToTheHexDigestThenDigestedAgain) {
    struct Case {
        std::string input;
        std::string salt;
        std::string md5;
    };
    const std::vector<Case> cases = {
        {"abc", "salt", "313dcf4333e2de70a4f5617131606e33"},
        {"", "k3y", "f62c8e7bbec1d9e2d3496c2828cfe40e"},
        {"password", "", "696d29e0940a4957748fe3fc9efd22a3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sdk::Digest::md5HexWithSalt(bytesOf(c.input), c.salt), c.md5) << c.input;
    }
}

}  // namespace
