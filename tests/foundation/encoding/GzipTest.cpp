#include "foundation/encoding/Gzip.h"

#include "platform/runtime/SecureRandom.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

Bytes randomBytes(std::size_t count) {
    return platform::secureRandomBytes(count).value();
}

Bytes repetitiveText(std::size_t count) {
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<std::uint8_t>("order=1234&amount=99&"[i % 21]);
    }
    return bytes;
}

TEST(GzipTest, RoundTripsAtEveryLevel) {
    struct Case {
        std::string name;
        Bytes input;
    };
    const std::vector<Case> cases = {
        {"one byte", bytesOf("x")},
        {"small text", bytesOf("{\"uid\":\"42\",\"token\":\"abc\"}")},
        {"incompressible 40 KiB", randomBytes(40 * 1024)},
        {"compressible 1 MiB", repetitiveText(1024 * 1024)},
    };
    for (const auto& c : cases) {
        for (const float level : {-1.0f, 0.0f, 0.5f, 1.0f}) {
            const auto packed = sdk::Gzip::gzipped(c.input, level);
            ASSERT_TRUE(packed) << c.name << " level " << level;
            ASSERT_TRUE(sdk::Gzip::isGzipped(*packed)) << c.name;
            EXPECT_EQ(sdk::Gzip::gunzipped(*packed), c.input) << c.name << " level " << level;
        }
    }
}

TEST(GzipTest, WritesAPlainGzipHeader) {
    const auto packed = sdk::Gzip::gzipped(bytesOf("hello hello hello"));
    ASSERT_TRUE(packed);
    ASSERT_GT(packed->size(), 10u);
    const Bytes header(packed->begin(), packed->begin() + 8);
    EXPECT_EQ(header, (Bytes{0x1F, 0x8B, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST(GzipTest, OutputIsReadByTheGzipTool) {
    testsupport::TempDir dir;
    const Bytes input = repetitiveText(100000);
    const auto packed = sdk::Gzip::gzipped(input);
    ASSERT_TRUE(packed);
    {
        std::ofstream file(dir.path() / "body.gz", std::ios::binary);
        file.write(reinterpret_cast<const char*>(packed->data()),
                   static_cast<std::streamsize>(packed->size()));
    }
    const std::string command = "gzip -dc '" + (dir.path() / "body.gz").string() + "' > '" +
                                (dir.path() / "body").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream file(dir.path() / "body", std::ios::binary);
    const Bytes unpacked{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(unpacked, input);
}

TEST(GzipTest, EmptyAndAlreadyGzippedInputComeBackUnchanged) {
    EXPECT_EQ(sdk::Gzip::gzipped(Bytes{}), Bytes{});
    EXPECT_EQ(sdk::Gzip::gunzipped(Bytes{}), Bytes{});
    const auto once = sdk::Gzip::gzipped(bytesOf("payload payload payload"));
    ASSERT_TRUE(once);
    EXPECT_EQ(sdk::Gzip::gzipped(*once), *once);
    const Bytes plain = bytesOf("not compressed");
    EXPECT_EQ(sdk::Gzip::gunzipped(plain), plain);
}

TEST(GzipTest, LevelsOutsideTheScaleAreRefused) {
    EXPECT_EQ(sdk::Gzip::gzipped(bytesOf("abc"), 2.0f), std::nullopt);
    EXPECT_EQ(sdk::Gzip::gzipped(bytesOf("abc"), std::nanf("")), std::nullopt);
    EXPECT_EQ(sdk::Gzip::gzipped(bytesOf("abc"), 1e30f), std::nullopt);
}

TEST(GzipTest, IsGzippedNeedsTheMagicAndMoreThanOneByte) {
    EXPECT_FALSE(sdk::Gzip::isGzipped(Bytes{}));
    EXPECT_FALSE(sdk::Gzip::isGzipped(Bytes{0x1F}));
    EXPECT_FALSE(sdk::Gzip::isGzipped(Bytes{0x8B, 0x1F}));
    EXPECT_TRUE(sdk::Gzip::isGzipped(Bytes{0x1F, 0x8B}));
}

TEST(GzipTest, CorruptOrTruncatedStreamsGiveNothing) {
    const Bytes input = repetitiveText(20000);
    const Bytes packed = sdk::Gzip::gzipped(input).value();
    ASSERT_GT(packed.size(), 40u);
    struct Case {
        std::string name;
        Bytes stream;
    };
    auto flipped = [&packed](std::size_t at) {
        Bytes copy = packed;
        copy[at] ^= 0x55;
        return copy;
    };
    const std::vector<Case> cases = {
        {"body byte flipped", flipped(packed.size() / 2)},
        {"first deflate byte flipped", flipped(10)},
        {"checksum flipped", flipped(packed.size() - 6)},
        {"length flipped", flipped(packed.size() - 1)},
        {"bad method", flipped(2)},
        {"magic only", Bytes{0x1F, 0x8B}},
        {"header only", Bytes(packed.begin(), packed.begin() + 10)},
        {"cut in the middle", Bytes(packed.begin(), packed.begin() + packed.size() / 2)},
        {"trailer missing", Bytes(packed.begin(), packed.end() - 8)},
        {"one byte short", Bytes(packed.begin(), packed.end() - 1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sdk::Gzip::gunzipped(c.stream), std::nullopt) << c.name;
    }
}

TEST(GzipTest, InflatingPastTheLimitGivesNothing) {
    // 16 MiB of zeros pack into a few kilobytes: the shape of a decompression bomb.
    const Bytes zeros(16 * 1024 * 1024, 0);
    const Bytes packed = sdk::Gzip::gzipped(zeros).value();
    ASSERT_LT(packed.size(), 64u * 1024);

    EXPECT_EQ(sdk::Gzip::gunzipped(packed, 1024 * 1024), std::nullopt);
    EXPECT_EQ(sdk::Gzip::gunzipped(packed, zeros.size() - 1), std::nullopt);
    EXPECT_EQ(sdk::Gzip::gunzipped(packed, zeros.size()), zeros);
    EXPECT_EQ(sdk::Gzip::gunzipped(packed), zeros);
}

TEST(GzipTest, MaskedHeaderKeepsFlagsAndBodyAndRestores) {
    const std::vector<Bytes> inputs = {bytesOf("a"), bytesOf("{\"a\":1}"), randomBytes(20000)};
    for (const auto& input : inputs) {
        const Bytes plain = sdk::Gzip::gzipped(input).value();
        const auto masked = sdk::Gzip::headerMasked(input);
        ASSERT_TRUE(masked);
        ASSERT_EQ(masked->size(), plain.size());
        EXPECT_EQ((*masked)[3], plain[3]);
        EXPECT_TRUE(std::equal(plain.begin() + 8, plain.end(), masked->begin() + 8));
        EXPECT_EQ(sdk::Gzip::headerRestored(*masked), input);
    }
}

TEST(GzipTest, MaskedHeaderBytesAreRandomEachTime) {
    const Bytes input = bytesOf("same body every time");
    const Bytes plain = sdk::Gzip::gzipped(input).value();
    // Each masked byte keeps its plain value with chance 1/256; over 20 runs every one of the
    // seven positions must change at least once.
    std::vector<bool> changed(8, false);
    for (int run = 0; run < 20; ++run) {
        const Bytes masked = sdk::Gzip::headerMasked(input).value();
        for (std::size_t i = 0; i < 8; ++i) {
            changed[i] = changed[i] || masked[i] != plain[i];
        }
    }
    EXPECT_EQ(changed, (std::vector<bool>{true, true, true, false, true, true, true, true}));
}

TEST(GzipTest, ShortBuffersPassThroughMaskAndRestore) {
    EXPECT_EQ(sdk::Gzip::headerMasked(Bytes{}), Bytes{});
    EXPECT_EQ(sdk::Gzip::headerRestored(Bytes{}), Bytes{});
    // Eight bytes or fewer are not touched by the restore; without the magic they stay as given.
    const Bytes shortPlain = bytesOf("12345678");
    EXPECT_EQ(sdk::Gzip::headerRestored(shortPlain), shortPlain);
}

}  // namespace
