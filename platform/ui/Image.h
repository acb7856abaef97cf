#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/Error.h"
#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace platform::ui {

// An immutable picture: a decoded PNG, an SVG drawn as vectors at any
// scale, or pixels drawn by code. Its size is in points; a raster's pixel
// size is its point size times its scale ("name@2x.png" has scale 2).
// A template image is drawn as a mask in a tint colour.
class Image {
  public:
    static constexpr const char* errorDomain = "platform.ui.image";

    // PNG or SVG by content; nullptr with `error` set on unreadable data.
    static std::shared_ptr<Image> fromFile(const std::string& path, Error* error = nullptr);
    static std::shared_ptr<Image> fromBytes(std::string_view bytes, double scale = 1,
                                            Error* error = nullptr);
    // A picture drawn by `paint` into a context of `size` points.
    static std::shared_ptr<Image> drawn(Size size, double scale,
                                        const std::function<void(cairo_t*)>& paint);
    static std::shared_ptr<Image> solidColor(Color color, Size size = {1, 1});
    // The scale a file's name gives its pixels: 3 for "name@3x.png", 2 for "name@2x.png", else 1.
    static double scaleForFileName(const std::string& path);

    ~Image();

    Size size() const { return size_; }
    double scale() const { return scale_; }
    bool isTemplate() const { return template_; }
    bool isVector() const;
    std::shared_ptr<Image> withTemplateRendering(bool isTemplate = true) const;

    // Draws the picture stretched into `rect`; a template image as a mask
    // filled with `tint` (black when none is given).
    void draw(cairo_t* cr, const Rect& rect, std::optional<Color> tint = {}) const;

    // The picture at its own scale as PNG bytes.
    std::optional<std::string> pngBytes(Error* error = nullptr) const;
    // Writes the picture at its own scale.
    bool writePng(const std::string& path, Error* error = nullptr) const;

    struct Source;
    Image(std::shared_ptr<Source> source, Size size, double scale, bool isTemplate);

  private:
    void drawPlain(cairo_t* cr, const Rect& rect) const;

    std::shared_ptr<Source> source_;
    Size size_;
    double scale_ = 1;
    bool template_ = false;
};

}  // namespace platform::ui
