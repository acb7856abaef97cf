#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

namespace platform::ui {

enum class TextAlignment { left, center, right, natural, justified };
enum class LineBreakMode { wordWrap, charWrap, clip, truncateHead, truncateTail, truncateMiddle };

struct TextStyle {
    Font font = Font::system(17);
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::natural;
    // 0: as many lines as the text needs.
    int numberOfLines = 1;
    LineBreakMode lineBreakMode = LineBreakMode::truncateTail;
};

// Laid-out text: measures, draws and answers which character lies where.
// Positions are in points relative to the layout's top-left corner. Layouts
// do not depend on the pixel scale they are drawn at.
class TextLayout {
  public:
    // width <= 0: unbounded (one line per paragraph).
    TextLayout(const AttributedString& text, const TextStyle& style, double width);
    TextLayout(const std::string& text, const TextStyle& style, double width);
    ~TextLayout();
    // Lays a line out once on a thread of its own, which sets the process's fonts up (reading
    // the font configuration alone takes several milliseconds), so that the first layout on the
    // main thread finds them ready. Any thread; later calls do nothing. The process waits for
    // it at exit.
    static void prepareInBackground();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // The used size; with a bounded width, the width is that of the widest line.
    Size size() const { return size_; }
    // Left edge of the used rectangle inside the layout width (alignment).
    double usedOriginX() const { return usedX_; }
    int lineCount() const;

    void draw(cairo_t* cr, Point origin) const;

    // Byte index of the character at `p`, or nothing when `p` lies outside
    // every line's text.
    std::optional<std::size_t> characterIndexAt(Point p) const;
    // Where each attachment is drawn, in attachment order.
    std::vector<Rect> attachmentRects() const;
    // The rectangle of the character at a byte index.
    Rect characterRect(std::size_t index) const;

  private:
    void build(const AttributedString& text, const TextStyle& style, double width);

    PangoLayout* layout_ = nullptr;
    std::vector<std::size_t> attachmentIndexes_;
    Size size_;
    double usedX_ = 0;
    int visibleLines_ = 0;
    Color color_;
};

}  // namespace platform::ui
