/*
 * Checks loading, drawing and encoding of images by painting them with cairo and reading a pixel
 * back. Files, raw bytes and generated colours all end up in pixelOf, so decoding is judged by the
 * picture and not just by the reported size. Failures are checked through the error's domain, code
 * and message.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <fstream>
#include <utility>

#include "platform/ui/Image.h"
#include "tests/support/TempDir.h"

using namespace platform;
using namespace platform::ui;

namespace {

// Stretches the image over a 10 by 10 surface and returns the pixel at p as alpha, red, green,
// blue, so opaque red is 0xffff0000. The point is in surface pixels, whatever size the image has.
std::uint32_t pixelOf(const Image& image, Point p, std::optional<Color> tint = {}) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
    cairo_t* cr = cairo_create(s);
    image.draw(cr, {0, 0, 10, 10}, tint);
    cairo_destroy(cr);
    // Cairo may hold back drawing until a flush, so this must come before the memory is read
    // directly.
    cairo_surface_flush(s);
    // The stride counts bytes, so the row is found on the byte pointer first; the cast then lets x
    // step in whole 32-bit pixels.
    auto value = reinterpret_cast<std::uint32_t*>(
        cairo_image_surface_get_data(s) + int(p.y) * cairo_image_surface_get_stride(s))[int(p.x)];
    // The pixel memory belongs to the surface, so the value has to be copied out before this.
    cairo_surface_destroy(s);
    return value;
}

}  // namespace

TEST(ImageTest, ScaleComesFromTheFileNameOnly) {
    // The mark counts when it stands right before the extension of the last path part: a directory
    // named "@2x.d" does not count, nor does "icon@2x" with no extension.
    const std::pair<const char*, double> cases[] = {
        {"icon.png", 1},
        {"icon@2x.png", 2},
        {"icon@3x.png", 3},
        {"/bundle/images/icon@3x.svg", 3},
        {"/bundle@2x.d/icon.png", 1},
        {"icon@2x", 1},
    };
    for (const auto& [path, scale] : cases) {
        EXPECT_EQ(Image::scaleForFileName(path), scale) << path;
    }
}

TEST(ImageTest, LoadsPngWithScaleFromItsNameAndSvgFromBytes) {
    testsupport::TempDir dir;
    auto red = Image::solidColor(Color::rgba(1, 0, 0), {6, 4});
    std::string path = (dir.path() / "red@2x.png").string();
    ASSERT_TRUE(red->writePng(path));
    Error error;
    auto loaded = Image::fromFile(path, &error);
    ASSERT_TRUE(loaded) << error.message;
    EXPECT_EQ(loaded->scale(), 2);
    // 6 by 4 pixels at two pixels a point make 3 by 2 points.
    EXPECT_EQ(loaded->size(), (Size{3, 2}));
    EXPECT_EQ(pixelOf(*loaded, {5, 5}), 0xffff0000u);

    auto svg = Image::fromBytes(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20"><rect width="10" height="20" fill="#00ff00"/></svg>)");
    ASSERT_TRUE(svg);
    EXPECT_TRUE(svg->isVector());
    EXPECT_EQ(svg->size(), (Size{10, 20}));
    EXPECT_EQ(pixelOf(*svg, {5, 5}), 0xff00ff00u);
}

TEST(ImageTest, PngBytesDecodeToTheSamePicture) {
    auto blue = Image::solidColor(Color::rgba(0, 0, 1), {5, 3});
    Error error;
    const std::optional<std::string> bytes = blue->pngBytes(&error);
    ASSERT_TRUE(bytes) << error.message;
    // A PNG starts with one non-text byte, followed by these three letters.
    EXPECT_EQ(bytes->substr(1, 3), "PNG");
    auto decoded = Image::fromBytes(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), (Size{5, 3}));
    EXPECT_EQ(pixelOf(*decoded, {2, 1}), 0xff0000ffu);
}

TEST(ImageTest, TemplateImagesTakeTheTint) {
    auto shape = Image::solidColor(Color::rgba(1, 0, 0), {10, 10});
    EXPECT_EQ(pixelOf(*shape, {5, 5}, Color::rgba(0, 0, 1)), 0xffff0000u);  // not a template
    auto tinted = shape->withTemplateRendering();
    EXPECT_TRUE(tinted->isTemplate());
    // A template keeps the shape and drops its own colour: the red square comes out blue, or black
    // when no tint is given.
    EXPECT_EQ(pixelOf(*tinted, {5, 5}, Color::rgba(0, 0, 1)), 0xff0000ffu);
    EXPECT_EQ(pixelOf(*tinted, {5, 5}), 0xff000000u);  // black without a tint
}

TEST(ImageTest, BrokenDataGivesAClearError) {
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        long code;
    };
    // The 8 byte PNG signature and 6 bytes of nonsense, 14 in all: enough to be recognised as a
    // PNG, not enough to decode.
    std::string png(reinterpret_cast<const char*>("\x89PNG\r\n\x1a\nbroken"), 14);
    std::vector<Case> cases = {
        {"truncated png", png, 2},
        {"not an image", "hello, world", 3},
        {"svg without size", R"(<svg xmlns="http://www.w3.org/2000/svg"/>)", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The extension tells nothing about the format, so the three different codes must come
        // from the content.
        std::string path = (dir.path() / "bad.img").string();
        // The unnamed stream closes at the end of the statement, so the bytes are on disk before
        // the file is loaded.
        std::ofstream(path, std::ios::binary) << c.bytes;
        Error error;
        EXPECT_EQ(Image::fromFile(path, &error), nullptr);
        EXPECT_EQ(error.domain, Image::errorDomain);
        EXPECT_EQ(error.code, c.code);
        EXPECT_NE(error.message.find(path), std::string::npos);
    }
    Error error;
    EXPECT_EQ(Image::fromFile((dir.path() / "missing.png").string(), &error), nullptr);
    EXPECT_EQ(error.code, 1);
}
