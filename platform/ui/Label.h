#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AttributedString.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/View.h"

namespace platform::ui {

// Text, plain or attributed, laid out in the bounds' width and centred
// vertically. Takes no touches unless interaction is switched on.
class Label : public View {
  public:
    Label();
    explicit Label(const Rect& frame);
    ~Label() override;

    const std::string& text() const { return text_.string(); }
    void setText(const std::string& text);
    const AttributedString& attributedText() const { return text_; }
    void setAttributedText(AttributedString text);

    const Font& font() const { return style_.font; }
    void setFont(const Font& font);
    const Color& textColor() const { return style_.color; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return style_.alignment; }
    void setTextAlignment(TextAlignment alignment);
    int numberOfLines() const { return style_.numberOfLines; }
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return style_.lineBreakMode; }
    void setLineBreakMode(LineBreakMode mode);

    // Width 0 (or less): unbounded.
    Size sizeThatFits(Size size) const override;

    // Where the laid-out text stands in the bounds.
    Rect textRect() const;
    // Byte index of the character at a point in the bounds, if any.
    std::optional<std::size_t> characterIndexAt(Point p) const;
    // Where attachments are drawn, in the bounds.
    std::vector<Rect> attachmentRects() const;

    void draw(cairo_t* cr) override;

  private:
    void textChanged();
    const TextLayout& layout() const;

    AttributedString text_;
    TextStyle style_;
    mutable std::unique_ptr<TextLayout> layout_;
    mutable double layoutWidth_ = -1;
};

}  // namespace platform::ui
