#include "ui/ColorUtilities.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <fstream>

#include "foundation/encoding/KeyPrefixedXor.h"
#include "platform/runtime/AtomicFile.h"
#include "tests/support/TempDir.h"
#include "ui/ImageUtilities.h"

namespace sdk {
namespace {

using platform::ui::Color;

const std::filesystem::path kImages = std::filesystem::path(SDK_SOURCE_DIR) / "config" / "images";

TEST(ColorUtilitiesTest, HexTextsByLength) {
    const Color orange = Color::rgba(1, 0x88 / 255.0, 0);
    struct Case {
        std::string text;
        std::optional<Color> expected;
    };
    const std::vector<Case> cases = {
        {"#FF8800", orange},
        {"ff8800", orange},
        {"#F80", orange},
        {"##FF8800", orange},
        {"80FF8800", orange.withAlpha(128 / 255.0)},
        {"#8F80", orange.withAlpha(0x88 / 255.0)},
        {"#12345", std::nullopt},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"#1234567890", std::nullopt},
        {"#GG0000", Color::rgba(0, 0, 0)},  // digits that are not hexadecimal read as 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorUtilities::colorWithHexString(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(ColorUtilities::colorWithHexString(std::optional<std::string>{}), std::nullopt);
}

TEST(ColorUtilitiesTest, ShadesStayWithinZeroAndOneAndKeepAlpha) {
    const Color base = Color::rgba(0.95, 0.5, 0.05, 0.4);
    struct Case {
        Color actual;
        Color expected;
    };
    const std::vector<Case> cases = {
        {ColorUtilities::lighterColorByPercent(base, 10), Color::rgba(1.0, 0.6, 0.15, 0.4)},
        {ColorUtilities::darkerColorByPercent(base, 10), Color::rgba(0.85, 0.4, 0.0, 0.4)},
        {ColorUtilities::darkerColorByPercent(base, -10), Color::rgba(0.85, 0.4, 0.0, 0.4)},
        {ColorUtilities::colorByAddingPercent(base, -100), Color::rgba(0, 0, 0, 0.4)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.actual.red, c.expected.red, 1e-9);
        EXPECT_NEAR(c.actual.green, c.expected.green, 1e-9);
        EXPECT_NEAR(c.actual.blue, c.expected.blue, 1e-9);
        EXPECT_EQ(c.actual.alpha, c.expected.alpha);
    }
}

TEST(ImageUtilitiesTest, BundleImagesLoadPlainOrScrambledAndMissingOnesGiveNothing) {
    testsupport::TempDir bundle;
    const auto plain = platform::AtomicFile::read(kImages / "login-guest.png");
    ASSERT_TRUE(plain);
    std::filesystem::copy_file(kImages / "login-guest.png", bundle.path() / "plain.png");
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(plain->data());
    const auto scrambled = KeyPrefixedXor::encoded({bytes, plain->size()});
    ASSERT_TRUE(scrambled);
    std::ofstream(bundle.path() / "scrambled@2x.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(scrambled->data()),
               static_cast<std::streamsize>(scrambled->size()));
    std::ofstream(bundle.path() / "broken.png") << "not a picture";

    const auto loadedPlain = ImageUtilities::imageNamed("plain.png", bundle.path());
    const auto loadedScrambled = ImageUtilities::imageNamed("scrambled@2x.png", bundle.path());
    ASSERT_NE(loadedPlain, nullptr);
    ASSERT_NE(loadedScrambled, nullptr);
    EXPECT_EQ(loadedScrambled->scale(), 2);
    EXPECT_EQ(loadedScrambled->size().width * 2, loadedPlain->size().width);
    EXPECT_EQ(ImageUtilities::imageNamed("missing.png", bundle.path()), nullptr);
    EXPECT_EQ(ImageUtilities::imageNamed("broken.png", bundle.path()), nullptr);
    EXPECT_EQ(ImageUtilities::imageNamed(std::nullopt, bundle.path()), nullptr);
    EXPECT_EQ(ImageUtilities::imageNamed("plain.png", std::nullopt), nullptr);
}

TEST(ImageUtilitiesTest, TintingFillsTheVisibleShapeAndNoColourKeepsTheImage) {
    const auto half = platform::ui::Image::solidColor(Color::white().withAlpha(0.5), {2, 2});
    EXPECT_EQ(ImageUtilities::tintedImage(half, std::nullopt), half);

    const auto tinted = ImageUtilities::tintedImage(half, Color::rgba(1, 0, 0));
    testsupport::TempDir dir;
    const std::string path = (dir.path() / "tinted.png").string();
    ASSERT_TRUE(tinted->writePng(path));
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    const auto pixel =
        *reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
    cairo_surface_destroy(surface);
    EXPECT_NEAR(static_cast<int>(pixel >> 24), 128, 1);           // alpha kept
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 128, 1);  // red, premultiplied
    EXPECT_EQ(pixel & 0xFFFF, 0u);                                // no green, no blue

    const auto one = ImageUtilities::imageWithColor(Color::black());
    EXPECT_EQ(one->size(), (platform::ui::Size{1, 1}));
}

}  // namespace
}  // namespace sdk
