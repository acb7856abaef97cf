/*
 * Turns styled text into a Pango layout, measures it once, then draws it and answers position
 * queries from the stored result. Both constructors go through build, which sets text, attributes,
 * width and ellipsis before it asks for extents, and which fills the fields that the const methods
 * read. These layouts share one Pango context and so stay on one thread, while the warm-up thread
 * works with a font map and context of its own. Attachments travel as shape attributes that
 * reserve room in the line and carry a copy of the image data, which the context's shape renderer
 * paints during draw.
 */
#include "platform/ui/TextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <system_error>

#include "platform/ui/Image.h"

namespace platform::ui {

namespace {

// Draws an attachment's image where pango left room for it: the current
// point is on the baseline at the attachment's left edge.
void renderAttachment(cairo_t* cr, PangoAttrShape* attr, gboolean doPath, gpointer) {
    // With doPath set, Pango wants outlines added to the current path, and an image has none to
    // give.
    if (doPath || !attr->data) {
        return;
    }
    const auto* attachment = static_cast<const TextAttachment*>(attr->data);
    if (!attachment->image) {
        return;
    }
    double x = 0, y = 0;
    cairo_get_current_point(cr, &x, &y);
    // Bounds are measured upwards from the baseline, while cairo's y grows downwards. With the
    // baseline at 30, bounds of y -4 and height 20 put the image's top at 30 - 16 = 14 and its
    // bottom at 34, 4 below the baseline.
    const Rect& b = attachment->bounds;
    std::optional<Color> tint = attachment->tint;
    if (!tint) {
        double r, g, bl, a;
        // An attachment without a tint takes the colour cairo is drawing with at this point. The
        // query fails for a source that is not a plain colour, and tint then stays empty.
        if (cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &bl, &a) == CAIRO_STATUS_SUCCESS) {
            tint = Color{r, g, bl, a};
        }
    }
    attachment->image->draw(cr, {x + b.x(), y - (b.y() + b.height()), b.width(), b.height()}, tint);
}

// Pango calls this whenever it copies the attribute. Each copy needs an attachment of its own,
// because destroyAttachment deletes one per attribute and a shared pointer would be deleted twice.
gpointer copyAttachment(gconstpointer data) {
    return new TextAttachment(*static_cast<const TextAttachment*>(data));
}

void destroyAttachment(gpointer data) {
    delete static_cast<TextAttachment*>(data);
}

// A context with hinting and glyph rounding off, so that positions are the same at every pixel
// scale.
PangoContext* makeContext(PangoFontMap* fontMap) {
    PangoContext* c = pango_font_map_create_context(fontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(c, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(c, FALSE);
    // Pango only leaves a gap for a shape attribute; without this renderer the gap would stay
    // blank.
    pango_cairo_context_set_shape_renderer(c, renderAttachment, nullptr, nullptr);
    return c;
}

// One context for every layout. Main thread only.
PangoContext* sharedContext() {
    static PangoContext* context = makeContext(pango_cairo_font_map_get_default());
    return context;
}

// Lays a line out in the default style on a font map and context of its own, so any thread may.
void layOutALineAlone() {
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* context = makeContext(fontMap);
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* font = TextStyle{}.font.makeDescription();
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, "Loading", -1);
    // Pango lays text out lazily. Asking for the line count forces the work that loads the fonts;
    // without it the thread would end with little done.
    pango_layout_get_line_count(layout);
    g_object_unref(layout);
    g_object_unref(context);
    g_object_unref(fontMap);
}

// Maps 0..1 to Pango's 16-bit range, clamping first so that an out-of-range value cannot wrap
// around: 0.5 becomes 32768 and 1.2 becomes 65535.
guint16 channel(double v) {
    return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535));
}

void addColor(PangoAttrList* list, const Color& c, guint start, guint end) {
    PangoAttribute* fg =
        pango_attr_foreground_new(channel(c.red), channel(c.green), channel(c.blue));
    fg->start_index = start;
    fg->end_index = end;
    pango_attr_list_insert(list, fg);
    // Pango reads an alpha of 0 as not set and would draw the text opaque, so full transparency is
    // passed as 1 of 65535, which cannot be seen.
    PangoAttribute* alpha =
        pango_attr_foreground_alpha_new(channel(c.alpha) ? channel(c.alpha) : 1);
    alpha->start_index = start;
    alpha->end_index = end;
    pango_attr_list_insert(list, alpha);
}

PangoAlignment pangoAlignment(TextAlignment a) {
    switch (a) {
        case TextAlignment::center:
            return PANGO_ALIGN_CENTER;
        case TextAlignment::right:
            return PANGO_ALIGN_RIGHT;
        // Natural and justified both start at the left; build turns justification on separately.
        default:
            return PANGO_ALIGN_LEFT;
    }
}

}  // namespace

TextLayout::TextLayout(const AttributedString& text, const TextStyle& style, double width) {
    build(text, style, width);
}

TextLayout::TextLayout(const std::string& text, const TextStyle& style, double width) {
    build(AttributedString(text), style, width);
}

void TextLayout::prepareInBackground() {
    // Its destruction at exit waits for the thread.
    static const std::future<void> preparation = []() -> std::future<void> {
        try {
            return std::async(std::launch::async, layOutALineAlone);
        } catch (const std::system_error&) {
            return {};  // no thread to spare: the first layout sets the fonts up instead
        }
    }();
}

TextLayout::~TextLayout() {
    if (layout_) {
        g_object_unref(layout_);
    }
}

void TextLayout::build(const AttributedString& text, const TextStyle& style, double width) {
    color_ = style.color;
    layout_ = pango_layout_new(sharedContext());
    // The length is passed in bytes, the unit in which Pango also counts attribute ranges and the
    // indexes it returns.
    pango_layout_set_text(layout_, text.string().c_str(), static_cast<int>(text.string().size()));
    PangoFontDescription* base = style.font.makeDescription();
    pango_layout_set_font_description(layout_, base);
    pango_font_description_free(base);

    PangoAttrList* attrs = pango_attr_list_new();
    for (const auto& span : text.spans()) {
        // The end is exclusive: a span at 3 with length 4 covers bytes 3 to 6.
        guint start = static_cast<guint>(span.start);
        guint end = static_cast<guint>(span.start + span.length);
        if (span.attributes.font) {
            PangoFontDescription* d = span.attributes.font->makeDescription();
            PangoAttribute* a = pango_attr_font_desc_new(d);
            pango_font_description_free(d);
            a->start_index = start;
            a->end_index = end;
            // The list takes ownership of the attribute, so it is not freed here. The font
            // description was copied into it and could be freed above.
            pango_attr_list_insert(attrs, a);
        }
        if (span.attributes.color) {
            addColor(attrs, *span.attributes.color, start, end);
        }
        if (span.attributes.underline) {
            PangoAttribute* a = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
            a->start_index = start;
            a->end_index = end;
            pango_attr_list_insert(attrs, a);
        }
    }
    for (const auto& entry : text.attachments()) {
        const Rect& b = entry.attachment.bounds;
        // Pango's rectangle is relative to the baseline with y downwards, hence the minus sign: y
        // -4 and height 20 give a top of -16 points, or -16384 Pango units.
        PangoRectangle logical{static_cast<int>(b.x() * PANGO_SCALE),
                               static_cast<int>(-(b.y() + b.height()) * PANGO_SCALE),
                               static_cast<int>(b.width() * PANGO_SCALE),
                               static_cast<int>(b.height() * PANGO_SCALE)};
        // The attribute owns this copy and frees it through destroyAttachment, so the layout does
        // not depend on the AttributedString staying alive.
        auto* data = new TextAttachment(entry.attachment);
        PangoAttribute* a = pango_attr_shape_new_with_data(&logical, &logical, data, copyAttachment,
                                                           destroyAttachment);
        a->start_index = static_cast<guint>(entry.index);
        // The range counts on the character that stands for the attachment taking up three bytes.
        a->end_index = static_cast<guint>(entry.index + 3);
        pango_attr_list_insert(attrs, a);
        attachmentIndexes_.push_back(entry.index);
    }
    pango_layout_set_attributes(layout_, attrs);
    pango_attr_list_unref(attrs);

    bool truncates = style.lineBreakMode == LineBreakMode::truncateHead ||
                     style.lineBreakMode == LineBreakMode::truncateTail ||
                     style.lineBreakMode == LineBreakMode::truncateMiddle;
    // A single line that does not truncate gets no width, since Pango would wrap it at that width.
    // It is aligned by hand at the end of this method instead.
    bool bounded = width > 0 && !(style.numberOfLines == 1 && !truncates);
    if (bounded) {
        pango_layout_set_width(layout_, static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_alignment(layout_, pangoAlignment(style.alignment));
        pango_layout_set_justify(layout_, style.alignment == TextAlignment::justified);
        pango_layout_set_wrap(layout_, style.lineBreakMode == LineBreakMode::charWrap
                                           ? PANGO_WRAP_CHAR
                                           : PANGO_WRAP_WORD_CHAR);
        if (truncates && style.numberOfLines > 0) {
            // A negative height is a line limit for each paragraph, not for the whole text: -2
            // allows two lines in every paragraph. Text with several paragraphs can therefore
            // still exceed numberOfLines, which the cap on visibleLines_ deals with.
            pango_layout_set_height(layout_, -style.numberOfLines);
            pango_layout_set_ellipsize(
                layout_, style.lineBreakMode == LineBreakMode::truncateHead ? PANGO_ELLIPSIZE_START
                         : style.lineBreakMode == LineBreakMode::truncateMiddle
                             ? PANGO_ELLIPSIZE_MIDDLE
                             : PANGO_ELLIPSIZE_END);
        }
    }

    // Measuring has to come after the attributes, width and ellipsis, because they decide where
    // lines break.
    int lines = pango_layout_get_line_count(layout_);
    visibleLines_ = style.numberOfLines > 0 ? std::min(lines, style.numberOfLines) : lines;
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout_, &ink, &logical);
    double height = logical.height / double(PANGO_SCALE);
    if (visibleLines_ < lines) {
        PangoRectangle lineLogical;
        PangoLayoutIter* iter = pango_layout_get_iter(layout_);
        // The full extents include the hidden lines, so the height is taken from the bottom edge
        // of the last visible one. With 5 lines and a limit of 2, the loop steps once and the
        // iterator stands on the second line.
        for (int i = 0; i < visibleLines_ - 1; ++i) {
            pango_layout_iter_next_line(iter);
        }
        pango_layout_iter_get_line_extents(iter, nullptr, &lineLogical);
        pango_layout_iter_free(iter);
        height = (lineLogical.y + lineLogical.height) / double(PANGO_SCALE);
    }
    size_ = {logical.width / double(PANGO_SCALE), height};
    usedX_ = logical.x / double(PANGO_SCALE);
    if (!bounded && width > 0) {
        // A single unwrapped line aligned by hand, clipped by the caller.
        if (style.alignment == TextAlignment::center) {
            // A width of 200 and text 80 wide give 60 here, or 120 when aligned right. Text wider
            // than the width gives a negative offset and sticks out on the left.
            usedX_ = (width - size_.width) / 2;
        } else if (style.alignment == TextAlignment::right) {
            usedX_ = width - size_.width;
        }
    }
}

int TextLayout::lineCount() const {
    return visibleLines_;
}

void TextLayout::draw(cairo_t* cr, Point origin) const {
    cairo_save(cr);
    // Pango reports a width of -1 when none was set. Only then is the offset added here; a bounded
    // layout already aligns its lines, and adding usedX_ would shift them twice.
    bool unboundedAligned = pango_layout_get_width(layout_) < 0 && usedX_ != 0;
    double x = origin.x + (unboundedAligned ? usedX_ : 0);
    if (visibleLines_ < pango_layout_get_line_count(layout_)) {
        // Pango would draw the hidden lines too, so they are clipped off. The rectangle reaches
        // 10000 points to either side so that in practice only the height cuts.
        cairo_rectangle(cr, origin.x - 1e4, origin.y, 2e4, size_.height);
        cairo_clip(cr);
    }
    // This is the colour for text without a colour attribute of its own.
    cairo_set_source_rgba(cr, color_.red, color_.green, color_.blue, color_.alpha);
    cairo_move_to(cr, x, origin.y);
    pango_cairo_show_layout(cr, layout_);
    cairo_restore(cr);
}

std::optional<std::size_t> TextLayout::characterIndexAt(Point p) const {
    if (pango_layout_get_width(layout_) < 0) {
        // Undoes the shift that draw adds, to get back to Pango's own coordinates.
        p.x -= usedX_;
    }
    // Rejects hidden lines as well, which Pango still knows and would report as hits.
    if (p.y < 0 || p.y >= size_.height) {
        return std::nullopt;
    }
    int index = 0, trailing = 0;
    bool inside = pango_layout_xy_to_index(layout_, static_cast<int>(p.x * PANGO_SCALE),
                                           static_cast<int>(p.y * PANGO_SCALE), &index, &trailing);
    if (!inside) {
        return std::nullopt;
    }
    // The trailing value is ignored, so both halves of a character answer with that character's
    // index.
    return static_cast<std::size_t>(index);
}

Rect TextLayout::characterRect(std::size_t index) const {
    PangoRectangle pos;
    pango_layout_index_to_pos(layout_, static_cast<int>(index), &pos);
    double shift = pango_layout_get_width(layout_) < 0 ? usedX_ : 0;
    Rect r{pos.x / double(PANGO_SCALE) + shift, pos.y / double(PANGO_SCALE),
           pos.width / double(PANGO_SCALE), pos.height / double(PANGO_SCALE)};
    // Pango gives right-to-left characters a negative width, measured from their right edge. An x
    // of 50 with width -8 becomes x 42 with width 8.
    if (r.width() < 0) {
        r = {r.x() + r.width(), r.y(), -r.width(), r.height()};
    }
    return r;
}

std::vector<Rect> TextLayout::attachmentRects() const {
    std::vector<Rect> rects;
    // The list still belongs to the layout, so it is not released here.
    PangoAttrList* attrs = pango_layout_get_attributes(layout_);
    for (std::size_t index : attachmentIndexes_) {
        Rect glyph = characterRect(index);
        PangoLayoutIter* iter = pango_layout_get_iter(layout_);
        // Steps to the attachment's character to learn the baseline of the line it landed on; the
        // second condition ends the walk at the end of the text.
        while (pango_layout_iter_get_index(iter) < static_cast<int>(index) &&
               pango_layout_iter_next_char(iter)) {
        }
        double baseline = pango_layout_iter_get_baseline(iter) / double(PANGO_SCALE);
        pango_layout_iter_free(iter);
        // The attachment's own bounds, found again from its shape attribute.
        PangoAttrIterator* it = pango_attr_list_get_iterator(attrs);
        Rect bounds;
        do {
            int start = 0, end = 0;
            pango_attr_iterator_range(it, &start, &end);
            // Ranges break wherever an attribute starts or ends, so one of them begins exactly at
            // the attachment's index.
            if (start == static_cast<int>(index)) {
                if (auto* shape = reinterpret_cast<PangoAttrShape*>(
                        pango_attr_iterator_get(it, PANGO_ATTR_SHAPE))) {
                    bounds = {shape->logical_rect.x / double(PANGO_SCALE),
                              shape->logical_rect.y / double(PANGO_SCALE),
                              shape->logical_rect.width / double(PANGO_SCALE),
                              shape->logical_rect.height / double(PANGO_SCALE)};
                }
                break;
            }
        } while (pango_attr_iterator_next(it));
        pango_attr_iterator_destroy(it);
        // The shape's y is relative to the baseline and negative above it: baseline 30 and y -16
        // give a top of 14, the same place renderAttachment draws at.
        rects.push_back({glyph.x(), baseline + bounds.y(), bounds.width(), bounds.height()});
    }
    return rects;
}

}  // namespace platform::ui
