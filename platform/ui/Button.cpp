/*
 * Resolves a title, colours and images for the current control state and places image and title
 * side by side. Values sit in maps keyed by the state bits, and the getters go through one
 * fallback lookup. Drawing and the public rectangle queries share computeLayout, so they agree on
 * the geometry. No layout is cached, which is why the setters only ask for a redraw.
 */
#include "platform/ui/Button.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/TextLayout.h"

namespace platform::ui {

Button::Button() = default;
Button::Button(const Rect& frame) : Control(frame) {}
Button::~Button() = default;

// The exact mix of bits is tried first, then disabled, highlighted and selected alone in that
// order, then normal. With values for 0 and 4 only, state 5 (highlighted and selected) misses at 5
// and at 1 and gets the value of 4. An empty result means that not even the normal state has a
// value.
template <class T>
std::optional<T> Button::lookup(const std::map<unsigned, T>& values, unsigned state) {
    auto find = [&](unsigned s) -> std::optional<T> {
        auto it = values.find(s);
        return it == values.end() ? std::nullopt : std::optional<T>(it->second);
    };
    if (auto v = find(state)) {
        return v;
    }
    if (state & stateDisabled) {
        if (auto v = find(stateDisabled)) {
            return v;
        }
    }
    if (state & stateHighlighted) {
        if (auto v = find(stateHighlighted)) {
            return v;
        }
    }
    if (state & stateSelected) {
        if (auto v = find(stateSelected)) {
            return v;
        }
    }
    return find(stateNormal);
}

void Button::setTitle(const std::string& title, unsigned state) {
    titles_[state] = title;
    setNeedsDisplay();
}

std::string Button::title(unsigned state) const {
    return lookup(titles_, state).value_or("");
}

void Button::setTitleColor(const Color& color, unsigned state) {
    titleColors_[state] = color;
    setNeedsDisplay();
}

Color Button::titleColor(unsigned state) const {
    return lookup(titleColors_, state).value_or(Color::white());
}

void Button::setImage(std::shared_ptr<const Image> image, unsigned state) {
    // A null pointer is stored as a value in its own right: that state then shows no image and
    // does not fall back to the normal one.
    images_[state] = std::move(image);
    setNeedsDisplay();
}

std::shared_ptr<const Image> Button::image(unsigned state) const {
    return lookup(images_, state).value_or(nullptr);
}

void Button::setBackgroundImage(std::shared_ptr<const Image> image, unsigned state) {
    backgrounds_[state] = std::move(image);
    setNeedsDisplay();
}

std::shared_ptr<const Image> Button::backgroundImage(unsigned state) const {
    return lookup(backgrounds_, state).value_or(nullptr);
}

void Button::setTitleFont(const Font& font) {
    font_ = font;
    setNeedsDisplay();
}

void Button::setContentEdgeInsets(const EdgeInsets& insets) {
    contentInsets_ = insets;
    setNeedsDisplay();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets) {
    titleInsets_ = insets;
    setNeedsDisplay();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets) {
    imageInsets_ = insets;
    setNeedsDisplay();
}

void Button::setImageTrailing(bool trailing) {
    imageTrailing_ = trailing;
    setNeedsDisplay();
}

void Button::setImageContentMode(ContentMode mode) {
    imageMode_ = mode;
    setNeedsDisplay();
}

void Button::setContentHorizontalAlignment(ContentAlignment a) {
    horizontal_ = a;
    setNeedsDisplay();
}

void Button::setContentVerticalAlignment(ContentAlignment a) {
    vertical_ = a;
    setNeedsDisplay();
}

namespace {

// Measuring and drawing both take their style from here; a difference between the two would make
// the measured title area wrong for the drawn text.
TextStyle titleStyle(const Font& font, const Color& color) {
    TextStyle style;
    style.font = font;
    style.color = color;
    style.alignment = TextAlignment::left;
    style.numberOfLines = 1;
    style.lineBreakMode = LineBreakMode::truncateMiddle;
    return style;
}

}  // namespace

// Measures the title of the current state. Only a positive maxWidth limits the returned width;
// sizeThatFits passes 0 to get it unlimited.
Size Button::titleSize(double maxWidth) const {
    std::string t = currentTitle();
    if (t.empty()) {
        return {};
    }
    TextLayout layout(t, titleStyle(font_, titleColor(state())), maxWidth);
    Size s = layout.size();
    return {maxWidth > 0 ? std::min(s.width, maxWidth) : s.width, s.height};
}

// The proposed size is ignored. Widths add up and the larger height counts: a 41.3 x 18 title, a
// 20 x 20 image and content insets of 10 on each side give 81.3 x 40, rounded up to 82 x 40. Title
// and image insets only shift their parts, so they are not counted.
Size Button::sizeThatFits(Size) const {
    Size t = titleSize(0);
    auto img = image(state());
    Size i = img ? img->size() : Size{};
    double w = t.width + i.width + contentInsets_.left + contentInsets_.right;
    double h = std::max(t.height, i.height) + contentInsets_.top + contentInsets_.bottom;
    return {std::ceil(w), std::ceil(h)};
}

void Button::computeLayout(Rect& imageOut, Rect& titleOut) const {
    Rect content = bounds().inset(contentInsets_);
    auto img = image(state());
    // With an image and fill on both axes, the image takes the whole content rectangle and the
    // title is centred over it instead of beside it. The other insets and the trailing setting
    // play no part here.
    if (img && horizontal_ == ContentAlignment::fill && vertical_ == ContentAlignment::fill) {
        imageOut = content;
        Size t = titleSize(content.width());
        titleOut = {content.midX() - t.width / 2, content.midY() - t.height / 2, t.width, t.height};
        return;
    }
    Size i = img ? img->size() : Size{};
    // An image too large for the content is scaled down in proportion; a smaller one is never
    // enlarged. A 40 x 40 image in 100 x 20 content becomes 20 x 20.
    if (i.width > content.width() || i.height > content.height()) {
        Rect fit = contentRect(ContentMode::aspectFit, i, content);
        i = fit.size;
    }
    // The image has first claim on the width, and the title is measured in what remains.
    Size t = titleSize(std::max(0.0, content.width() - i.width));
    double total = i.width + t.width;
    // Image and title are aligned as one block. In content from 0 to 100 with an image 20 wide and
    // a title 40 wide, the block starts at 20: image at 20 and title at 40, or title at 20 and
    // image at 60 when the image trails.
    double x = content.midX() - total / 2;
    if (horizontal_ == ContentAlignment::leading) {
        x = content.minX();
    } else if (horizontal_ == ContentAlignment::trailing) {
        x = content.maxX() - total;
    }
    // Each part is aligned vertically on its own height. Fill on its own, without the case above,
    // ends up centred on either axis.
    auto yFor = [&](double h) {
        if (vertical_ == ContentAlignment::leading) {
            return content.minY();
        }
        if (vertical_ == ContentAlignment::trailing) {
            return content.maxY() - h;
        }
        return content.midY() - h / 2;
    };
    double imageX = imageTrailing_ ? x + t.width : x;
    double titleX = imageTrailing_ ? x : x + i.width;
    auto shift = [](const EdgeInsets& e) {
        return Point{(e.left - e.right) / 2, (e.top - e.bottom) / 2};
    };
    Point is = shift(imageInsets_), ts = shift(titleInsets_);
    imageOut = Rect{imageX + is.x, yFor(i.height) + is.y, i.width, i.height};
    titleOut = Rect{titleX + ts.x, yFor(t.height) + ts.y, t.width, t.height};
}

Rect Button::titleRect() const {
    Rect i, t;
    computeLayout(i, t);
    return t;
}

Rect Button::imageRect() const {
    Rect i, t;
    computeLayout(i, t);
    return i;
}

void Button::draw(cairo_t* cr) {
    unsigned s = state();
    if (auto bg = backgroundImage(s)) {
        bg->draw(cr, bounds());
    }
    Rect imageArea, titleArea;
    computeLayout(imageArea, titleArea);
    if (auto img = image(s)) {
        Rect r = contentRect(imageMode_, img->size(), imageArea);
        // The content mode may give a rectangle larger than the image area, as aspectFill does, so
        // drawing is clipped to the area. Save and restore keep that clip from cutting the title
        // as well.
        cairo_save(cr);
        cairo_rectangle(cr, imageArea.x(), imageArea.y(), imageArea.width(), imageArea.height());
        cairo_clip(cr);
        img->draw(cr, r, tintColor());
        cairo_restore(cr);
    }
    std::string t = title(s);
    if (!t.empty()) {
        // The extra half point keeps a small rounding difference from making a title that just
        // fits count as too wide.
        TextLayout layout(t, titleStyle(font_, titleColor(s)), titleArea.width() + 0.5);
        layout.draw(cr, titleArea.origin);
    }
}

}  // namespace platform::ui
