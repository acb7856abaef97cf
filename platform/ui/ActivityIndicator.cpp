/*
 * Draws a spinner whose position is worked out from the clock rather than counted. While it
 * animates, a repeating timer does no more than ask for a redraw; `draw` then gets the leading
 * spoke from `phase`, which divides the time since the start by the step. A late tick therefore
 * makes the spinner jump further but does not slow it down.
 */
#include "platform/ui/ActivityIndicator.h"

#include <cairo.h>

#include <cmath>
#include <numbers>

namespace platform::ui {

namespace {

constexpr Duration step{83};

}  // namespace

ActivityIndicator::ActivityIndicator(ActivityIndicatorStyle style) : style_(style) {
    setUserInteractionEnabled(false);
    Size s = sizeThatFits({});
    setFrame({0, 0, s.width, s.height});
    setHidden(true);
}

Size ActivityIndicator::sizeThatFits(Size) const {
    return style_ == ActivityIndicatorStyle::large ? Size{37, 37} : Size{20, 20};
}

void ActivityIndicator::startAnimating() {
    // A second start is ignored, so the turn in progress does not jump back to its first spoke.
    if (animating_) {
        return;
    }
    animating_ = true;
    startedAt_ = MainLoop::shared().now();
    setHidden(false);
    timer_ = MainLoop::shared().scheduleRepeating(step, [this] { setNeedsDisplay(); });
    setNeedsDisplay();
}

void ActivityIndicator::stopAnimating() {
    if (!animating_) {
        return;
    }
    animating_ = false;
    timer_.cancel();
    if (hidesWhenStopped_) {
        setHidden(true);
    }
    // A spinner that stays visible is redrawn at rest, with phase 0 and so the top spoke
    // brightest.
    setNeedsDisplay();
}

void ActivityIndicator::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    // While animating only the flag changes; `stopAnimating` acts on it later.
    if (!animating_) {
        setHidden(hides);
    }
}

void ActivityIndicator::setColor(const Color& color) {
    color_ = color;
    setNeedsDisplay();
}

int ActivityIndicator::phase() const {
    if (!animating_) {
        return 0;
    }
    auto elapsed = MainLoop::shared().now() - startedAt_;
    // After 300 ms this is 300 / 83 = 3; after 1000 ms it is 12, which wraps to 0.
    return static_cast<int>((elapsed / step) % 12);
}

void ActivityIndicator::draw(cairo_t* cr) {
    Rect b = bounds();
    double radius = std::min(b.width(), b.height()) / 2;
    double inner = radius * 0.45;
    double width = style_ == ActivityIndicatorStyle::large ? 3.5 : 2;
    int lead = phase();
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 12; ++i) {
        // Steps since spoke i was in the lead: with lead 2 and i 11, (2 - 11 + 12) % 12 = 3.
        // Adding 12 keeps the remainder from being negative.
        int age = (lead - i + 12) % 12;
        double angle = i * std::numbers::pi / 6 - std::numbers::pi / 2;
        double c = std::cos(angle), s = std::sin(angle);
        // The oldest spoke, of age 11, keeps 1 - 11 / 14, about a fifth of the colour's alpha, so
        // the tail fades without vanishing.
        setSourceColor(cr, color_.withAlpha(color_.alpha * (1 - age / 14.0)));
        cairo_move_to(cr, b.midX() + c * inner, b.midY() + s * inner);
        // The round cap reaches half a line width past the end point, so the spoke stops that much
        // short of the radius.
        cairo_line_to(cr, b.midX() + c * (radius - width / 2), b.midY() + s * (radius - width / 2));
        cairo_stroke(cr);
    }
}

}  // namespace platform::ui
