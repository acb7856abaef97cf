/*
 * Decodes PNG and SVG data, draws pictures from code, and paints or encodes the result. The
 * factories put a cairo surface or an SVG handle into a shared Source and wrap it in an Image with
 * a size in points. Drawing goes through draw, which paints directly or, for a template, uses the
 * picture as a mask for a colour. PNG output first redraws the image onto a new surface at its own
 * scale, so vectors and templates take the same path as rasters.
 */
#include "platform/ui/Image.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace platform::ui {

// Owns one reference to either a surface or an SVG handle; the factories fill just one of the two.
// Images share it through shared_ptr, and the reference is released when the last of them goes.
struct Image::Source {
    cairo_surface_t* raster = nullptr;
    RsvgHandle* svg = nullptr;

    ~Source() {
        if (raster) {
            cairo_surface_destroy(raster);
        }
        if (svg) {
            g_object_unref(svg);
        }
    }
};

namespace {

struct PngReader {
    std::string_view data;
    std::size_t offset = 0;
};

cairo_status_t readPng(void* closure, unsigned char* out, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    // offset never passes the end of the data, so the subtraction can't wrap. A request for more
    // than remains fails whole, without a partial copy, and cairo reports the data as unreadable.
    if (reader->data.size() - reader->offset < length) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(out, reader->data.data() + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

void setError(Error* error, long code, const std::string& message) {
    if (error) {
        *error = Error{Image::errorDomain, code, message};
    }
}

bool looksLikePng(std::string_view bytes) {
    // Input shorter than eight bytes can't be a PNG, so fromBytes tries it as SVG.
    return bytes.size() >= 8 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8);
}

}  // namespace

double Image::scaleForFileName(const std::string& path) {
    auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.find("@3x.") != std::string::npos) {
        return 3;
    }
    if (name.find("@2x.") != std::string::npos) {
        return 2;
    }
    return 1;
}

Image::Image(std::shared_ptr<Source> source, Size size, double scale, bool isTemplate)
    : source_(std::move(source)), size_(size), scale_(scale), template_(isTemplate) {}

Image::~Image() = default;

std::shared_ptr<Image> Image::fromFile(const std::string& path, Error* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        setError(error, 1, "cannot open image file " + path);
        return nullptr;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // A local error is passed so that the path can be added to the message; the code from
    // fromBytes is kept.
    Error inner;
    auto image = fromBytes(buffer.str(), scaleForFileName(path), &inner);
    if (!image) {
        setError(error, inner.code, inner.message + ": " + path);
    }
    return image;
}

std::shared_ptr<Image> Image::fromBytes(std::string_view bytes, double scale, Error* error) {
    // The scale divides the pixel size below, so zero and negative values are replaced by 1.
    if (scale <= 0) {
        scale = 1;
    }
    auto source = std::make_shared<Source>();
    if (looksLikePng(bytes)) {
        // The reader can live on the stack because cairo decodes the whole stream before the call
        // returns.
        PngReader reader{bytes};
        cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readPng, &reader);
        // On failure cairo returns a surface carrying an error status, not null, so the status
        // must be checked and the surface still destroyed.
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            setError(error, 2, "broken PNG data");
            return nullptr;
        }
        source->raster = surface;
        // 120 x 60 pixels at scale 2 give a size of 60 x 30 points.
        Size size{cairo_image_surface_get_width(surface) / scale,
                  cairo_image_surface_get_height(surface) / scale};
        return std::make_shared<Image>(source, size, scale, false);
    }
    GError* gerror = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()),
                                                   bytes.size(), &gerror);
    if (!handle) {
        setError(error, 3,
                 std::string("not a PNG or SVG image: ") +
                     (gerror ? gerror->message : "unknown format"));
        if (gerror) {
            g_error_free(gerror);
        }
        return nullptr;
    }
    // Handing the handle over before the size check means the early return below releases it along
    // with the source.
    source->svg = handle;
    gdouble width = 0, height = 0;
    // The call answers false when the document gives no size that converts to pixels, for example
    // percentages; the logical extent of the whole drawing is used then.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
        RsvgRectangle viewport{0, 0, 0, 0}, ink, logical;
        rsvg_handle_get_geometry_for_layer(handle, nullptr, &viewport, &ink, &logical, nullptr);
        width = logical.width;
        height = logical.height;
    }
    if (width <= 0 || height <= 0) {
        setError(error, 4, "SVG image without a size");
        return nullptr;
    }
    // The scale argument plays no part for an SVG: its pixel size is taken as points at scale 1.
    return std::make_shared<Image>(source, Size{width, height}, 1, false);
}

std::shared_ptr<Image> Image::drawn(Size size, double scale,
                                    const std::function<void(cairo_t*)>& paint) {
    // Rounding up keeps a partly covered last pixel: 10.5 points at scale 3 is 31.5, so 32 pixels.
    // The minimum of 1 gives even an empty size a surface with a pixel.
    int w = std::max(1, static_cast<int>(std::ceil(size.width * scale)));
    int h = std::max(1, static_cast<int>(std::ceil(size.height * scale)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    // With this scale in place, paint works in points whatever the pixel density.
    cairo_scale(cr, scale, scale);
    paint(cr);
    cairo_destroy(cr);
    // Finishes pending drawing before the surface is used as an image source.
    cairo_surface_flush(surface);
    auto source = std::make_shared<Source>();
    source->raster = surface;
    return std::make_shared<Image>(source, size, scale, false);
}

std::shared_ptr<Image> Image::solidColor(Color color, Size size) {
    return drawn(size, 1, [&](cairo_t* cr) {
        cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
        cairo_paint(cr);
    });
}

bool Image::isVector() const {
    return source_->svg != nullptr;
}

std::shared_ptr<Image> Image::withTemplateRendering(bool isTemplate) const {
    // The new image shares the decoded source, so no pixels are copied and this image keeps its
    // own template flag.
    return std::make_shared<Image>(source_, size_, scale_, isTemplate);
}

void Image::drawPlain(cairo_t* cr, const Rect& rect) const {
    if (source_->raster) {
        int pw = cairo_image_surface_get_width(source_->raster);
        int ph = cairo_image_surface_get_height(source_->raster);
        cairo_save(cr);
        // The clip is needed because the padded pattern below extends without limit and
        // cairo_paint would fill everything around the rectangle.
        cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
        cairo_clip(cr);
        cairo_translate(cr, rect.x(), rect.y());
        // Maps pixels, not points, onto the rectangle: a 120-pixel-wide raster in a rectangle 60
        // wide is scaled by 0.5. The image's own scale doesn't matter here.
        cairo_scale(cr, rect.width() / pw, rect.height() / ph);
        cairo_set_source_surface(cr, source_->raster, 0, 0);
        // Filter and extend belong to the pattern that cairo_set_source_surface has just created,
        // so they must be set after it.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        // Stretched pixels keep their colour up to the edge.
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_paint(cr);
        cairo_restore(cr);
    } else if (source_->svg) {
        cairo_save(cr);
        cairo_translate(cr, rect.x(), rect.y());
        // fromBytes rejects SVGs without a positive size, so neither divisor is zero.
        cairo_scale(cr, rect.width() / size_.width, rect.height() / size_.height);
        RsvgRectangle viewport{0, 0, size_.width, size_.height};
        rsvg_handle_render_document(source_->svg, cr, &viewport, nullptr);
        cairo_restore(cr);
    }
}

void Image::draw(cairo_t* cr, const Rect& rect, std::optional<Color> tint) const {
    // A zero width or height would give a zero scale factor, which puts the cairo context into an
    // error state that also stops later drawing.
    if (rect.isEmpty()) {
        return;
    }
    if (!template_) {
        drawPlain(cr, rect);
        return;
    }
    Color c = tint.value_or(Color::black());
    // The picture is drawn into a temporary group so that only its alpha is used, as a mask; its
    // own colours are dropped. A half-transparent pixel with a tint of alpha 0.5 ends up at 0.25.
    cairo_push_group(cr);
    drawPlain(cr, rect);
    cairo_pattern_t* mask = cairo_pop_group(cr);
    cairo_save(cr);
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
    cairo_mask(cr, mask);
    cairo_restore(cr);
    // cairo_pop_group hands its pattern to the caller, so it is released here.
    cairo_pattern_destroy(mask);
}

namespace {

// Draws the image onto a new surface that the caller must destroy. No tint is passed, so a
// template comes out black. An image of 60 x 30 points at scale 2 gives 120 x 60 pixels.
cairo_surface_t* rasterOf(const Image& image) {
    int w = std::max(1, static_cast<int>(std::ceil(image.size().width * image.scale())));
    int h = std::max(1, static_cast<int>(std::ceil(image.size().height * image.scale())));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, image.scale(), image.scale());
    image.draw(cr, {Point{}, image.size()});
    cairo_destroy(cr);
    return surface;
}

// Cairo delivers the encoded file in pieces, so each call appends to the string behind closure.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::optional<std::string> Image::pngBytes(Error* error) const {
    cairo_surface_t* surface = rasterOf(*this);
    std::string bytes;
    cairo_status_t status = cairo_surface_write_to_png_stream(surface, appendBytes, &bytes);
    // Destroyed before the status is examined, so success and failure both release it.
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        setError(error, 5, std::string("cannot encode PNG: ") + cairo_status_to_string(status));
        return std::nullopt;
    }
    return bytes;
}

bool Image::writePng(const std::string& path, Error* error) const {
    cairo_surface_t* surface = rasterOf(*this);
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        setError(error, 5, "cannot write PNG " + path + ": " + cairo_status_to_string(status));
        return false;
    }
    return true;
}

}  // namespace platform::ui
