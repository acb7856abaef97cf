/*
 * Keeps a text and a style and lays them out lazily. The setters drop the cached layout through
 * textChanged, and layout() builds it again when next asked or when the bounds' width has changed.
 * Drawing, character lookup and attachment rects use that one layout with the same vertical
 * offset, so they agree on where the text stands.
 */
#include "platform/ui/Label.h"

#include <cmath>

namespace platform::ui {

Label::Label() {
    setUserInteractionEnabled(false);
}

Label::Label(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

Label::~Label() = default;

void Label::textChanged() {
    layout_.reset();
    setNeedsDisplay();
}

void Label::setText(const std::string& text) {
    // An equal string is not enough to stop here: if the present text has spans or attachments,
    // setting the same string must still strip them.
    if (text_.string() == text && text_.spans().empty() && text_.attachments().empty()) {
        return;
    }
    text_ = AttributedString(text);
    textChanged();
}

void Label::setAttributedText(AttributedString text) {
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    textChanged();
}

void Label::setFont(const Font& font) {
    if (font != style_.font) {
        style_.font = font;
        textChanged();
    }
}

void Label::setTextColor(const Color& color) {
    if (color != style_.color) {
        style_.color = color;
        // The layout is built from the whole style, colour included, so a new colour drops it too.
        textChanged();
    }
}

void Label::setTextAlignment(TextAlignment alignment) {
    if (alignment != style_.alignment) {
        style_.alignment = alignment;
        textChanged();
    }
}

void Label::setNumberOfLines(int lines) {
    if (lines != style_.numberOfLines) {
        style_.numberOfLines = lines;
        textChanged();
    }
}

void Label::setLineBreakMode(LineBreakMode mode) {
    if (mode != style_.lineBreakMode) {
        style_.lineBreakMode = mode;
        textChanged();
    }
}

const TextLayout& Label::layout() const {
    double width = bounds().width();
    // Only the width goes into the layout, so a change of height keeps it. The returned reference
    // holds until the next rebuild or text change.
    if (!layout_ || layoutWidth_ != width) {
        layout_ = std::make_unique<TextLayout>(text_, style_, width);
        layoutWidth_ = width;
    }
    return *layout_;
}

Size Label::sizeThatFits(Size size) const {
    if (text_.empty()) {
        return {0, 0};
    }
    // A layout of its own, so that measuring for another width leaves the cached one alone.
    TextLayout measured(text_, style_, size.width > 0 ? size.width : 0);
    Size s = measured.size();
    // Rounded up so that a frame of this size is not a fraction too small: 80.2 becomes 81.
    return {std::ceil(s.width), std::ceil(s.height)};
}

Rect Label::textRect() const {
    const TextLayout& l = layout();
    Size s = l.size();
    // Text 20 high in bounds of 50 starts at 15. Text taller than the bounds gets a negative y and
    // runs over equally at top and bottom.
    double y = (bounds().height() - s.height) / 2;
    return {l.usedOriginX(), y, s.width, s.height};
}

std::optional<std::size_t> Label::characterIndexAt(Point p) const {
    const TextLayout& l = layout();
    double y = (bounds().height() - l.size().height) / 2;
    // Goes from the bounds to the layout's space: with an offset of 15, a point at y 20 is looked
    // up at 5.
    return l.characterIndexAt({p.x, p.y - y});
}

std::vector<Rect> Label::attachmentRects() const {
    const TextLayout& l = layout();
    double y = (bounds().height() - l.size().height) / 2;
    std::vector<Rect> rects = l.attachmentRects();
    for (Rect& r : rects) {
        r = r.offsetBy(0, y);
    }
    return rects;
}

void Label::draw(cairo_t* cr) {
    if (text_.empty()) {
        return;
    }
    const TextLayout& l = layout();
    double y = (bounds().height() - l.size().height) / 2;
    l.draw(cr, {0, y});
}

}  // namespace platform::ui
