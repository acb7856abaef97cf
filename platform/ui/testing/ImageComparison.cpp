/*
 * Checks a rendered cairo image against a stored PNG and leaves pictures on disk when they
 * disagree. compareWithReference() takes the first case that applies: write a new reference,
 * report an unreadable one, report a size difference, or count differing pixels. The count and the
 * diff image share pixel() and channelDistance(), which read surface memory directly, so drawing
 * still pending in cairo has to be flushed first.
 */
#include "platform/ui/testing/ImageComparison.h"

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace platform::ui {

namespace {

// Rows lie stride bytes apart, which can be more than the pixels need, so the row is found in
// bytes and only then indexed as 32-bit pixels. The surface must use a 32-bit format and x and y
// must lie inside it; neither is checked.
std::uint32_t pixel(cairo_surface_t* s, int x, int y) {
    const unsigned char* row =
        cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

// Returns the largest difference among the four 8-bit channels, not their sum: 0xff102030 against
// 0xff182430 is off by 8 in one and 4 in another, which gives 8.
int channelDistance(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int d =
            std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
        worst = std::max(worst, d);
    }
    return worst;
}

std::string stem(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

void writeFailureImages(cairo_surface_t* actual, cairo_surface_t* reference,
                        const std::string& referencePath, const std::string& dir, int tolerance) {
    std::filesystem::create_directories(dir);
    std::string base = (std::filesystem::path(dir) / stem(referencePath)).string();
    cairo_surface_write_to_png(actual, (base + ".actual.png").c_str());
    if (!reference) {
        return;
    }
    int w = cairo_image_surface_get_width(actual), h = cairo_image_surface_get_height(actual);
    cairo_surface_t* diff = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(diff);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_surface(cr, actual, 0, 0);
    // A quarter of the image over white turns opaque black into about 191 of 255, so the red marks
    // stand out.
    cairo_paint_with_alpha(cr, 0.25);
    cairo_destroy(cr);
    cairo_surface_flush(diff);
    unsigned char* data = cairo_image_surface_get_data(diff);
    int stride = cairo_image_surface_get_stride(diff);
    bool sameSize = cairo_image_surface_get_width(reference) == w &&
                    cairo_image_surface_get_height(reference) == h;
    // With unequal sizes nothing is marked, since x and y could fall outside the reference; the
    // diff is then just the faded copy.
    for (int y = 0; y < h && sameSize; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            if (channelDistance(pixel(actual, x, y), pixel(reference, x, y)) > tolerance) {
                row[x] = 0xffff0000;
            }
        }
    }
    // The red pixels bypassed cairo's drawing calls, so cairo must be told before it uses the
    // surface again.
    cairo_surface_mark_dirty(diff);
    cairo_surface_write_to_png(diff, (base + ".diff.png").c_str());
    cairo_surface_destroy(diff);
}

}  // namespace

ImageComparison compareWithReference(cairo_surface_t* actual, const std::string& referencePath,
                                     const std::string& outputDirectory, int tolerance,
                                     long allowedDifferingPixels) {
    ImageComparison result;
    cairo_surface_flush(actual);
    const char* update = std::getenv("UPDATE_SNAPSHOTS");
    // Only the exact value 1 starts an update. Nothing is compared then: matches tells whether the
    // PNG was written.
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(std::filesystem::path(referencePath).parent_path());
        cairo_status_t status = cairo_surface_write_to_png(actual, referencePath.c_str());
        result.matches = status == CAIRO_STATUS_SUCCESS;
        result.message = result.matches ? "reference written: " + referencePath
                                        : "cannot write reference " + referencePath;
        return result;
    }
    cairo_surface_t* reference = cairo_image_surface_create_from_png(referencePath.c_str());
    // For an unreadable PNG cairo returns an error surface, not null, so the status is what tells,
    // and the surface is destroyed as usual.
    if (cairo_surface_status(reference) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(reference);
        writeFailureImages(actual, nullptr, referencePath, outputDirectory, tolerance);
        result.message = "no readable reference image at " + referencePath +
                         " (run with UPDATE_SNAPSHOTS=1 to create it)";
        return result;
    }
    int w = cairo_image_surface_get_width(actual), h = cairo_image_surface_get_height(actual);
    // differingPixels stays 0 on this path, so the count alone does not tell a match from a size
    // mismatch.
    if (cairo_image_surface_get_width(reference) != w ||
        cairo_image_surface_get_height(reference) != h) {
        result.message = "size differs from the reference " + referencePath + ": " +
                         std::to_string(w) + "x" + std::to_string(h) + " against " +
                         std::to_string(cairo_image_surface_get_width(reference)) + "x" +
                         std::to_string(cairo_image_surface_get_height(reference));
        writeFailureImages(actual, reference, referencePath, outputDirectory, tolerance);
        cairo_surface_destroy(reference);
        return result;
    }
    cairo_surface_t* ref32 = reference;
    // cairo can load a PNG without alpha as RGB24. Painting it onto ARGB32 gives such pixels a
    // defined alpha of 0xff.
    if (cairo_image_surface_get_format(reference) != CAIRO_FORMAT_ARGB32) {
        ref32 = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(ref32);
        cairo_set_source_surface(cr, reference, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(ref32);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint32_t a = pixel(actual, x, y), b = pixel(ref32, x, y);
            // The top byte of an RGB24 pixel is unused and may hold anything. Setting it keeps it
            // out of the distance: 0x00336699 becomes 0xff336699.
            if (cairo_image_surface_get_format(actual) == CAIRO_FORMAT_RGB24) {
                a |= 0xff000000;
            }
            if (channelDistance(a, b) > tolerance) {
                ++result.differingPixels;
            }
        }
    }
    result.matches = result.differingPixels <= allowedDifferingPixels;
    if (!result.matches) {
        writeFailureImages(actual, ref32, referencePath, outputDirectory, tolerance);
        result.message = std::to_string(result.differingPixels) + " pixels differ from " +
                         referencePath + "; actual and diff images are in " + outputDirectory;
    }
    // ref32 is either a converted copy or a second name for reference, which must be destroyed
    // only once.
    if (ref32 != reference) {
        cairo_surface_destroy(ref32);
    }
    cairo_surface_destroy(reference);
    return result;
}

}  // namespace platform::ui
