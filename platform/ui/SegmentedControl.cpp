/*
 * Draws a row of equal segments and turns a finished touch into a selection. Drawing and hit
 * testing both divide the bounds' width by the number of titles, so they must keep the same
 * geometry. The selection is an index into the titles or noSegment, and setters ask for a redraw
 * instead of drawing themselves.
 */
#include "platform/ui/SegmentedControl.h"

#include <cairo.h>

#include <cmath>

#include "platform/ui/TextLayout.h"
#include "platform/ui/Touch.h"

namespace platform::ui {

SegmentedControl::SegmentedControl(std::vector<std::string> titles) : titles_(std::move(titles)) {
    setCornerRadius(4);
    setBorder(1, tintColor());
}

// The selection is kept by index, not by title: index 1 stays selected under its new title, while
// index 2 is cleared when only two titles remain. No event is sent.
void SegmentedControl::setTitles(std::vector<std::string> titles) {
    titles_ = std::move(titles);
    if (selected_ >= numberOfSegments()) {
        selected_ = noSegment;
    }
    setNeedsDisplay();
}

// An index out of range clears the selection: 5 among three segments becomes noSegment.
void SegmentedControl::setSelectedSegmentIndex(int index) {
    if (index < noSegment || index >= numberOfSegments()) {
        index = noSegment;
    }
    if (index != selected_) {
        selected_ = index;
        setNeedsDisplay();
    }
}

// Any state that includes the selected bit sets the selected colour; every other state sets the
// normal one.
void SegmentedControl::setTitleColor(const Color& color, unsigned state) {
    (state & stateSelected ? selectedTitleColor_ : normalTitleColor_) = color;
    setNeedsDisplay();
}

void SegmentedControl::setSelectedSegmentColor(const Color& color) {
    selectedSegmentColor_ = color;
    setNeedsDisplay();
}

void SegmentedControl::setFont(const Font& font) {
    font_ = font;
    setNeedsDisplay();
}

int SegmentedControl::segmentAt(Point p) const {
    if (titles_.empty() || !bounds().contains(p)) {
        return noSegment;
    }
    double w = bounds().width() / numberOfSegments();
    // Bounds 300 wide with three segments put x 250 in segment 2. The minimum keeps rounding at
    // the right edge from giving an index past the last.
    return std::min(numberOfSegments() - 1, static_cast<int>(p.x / w));
}

void SegmentedControl::draw(cairo_t* cr) {
    int n = numberOfSegments();
    if (n == 0) {
        return;
    }
    Rect b = bounds();
    double w = b.width() / n;
    Color tint = tintColor();
    for (int i = 0; i < n; ++i) {
        Rect segment{i * w, 0, w, b.height()};
        bool selected = i == selected_;
        if (selected) {
            setSourceColor(cr, selectedSegmentColor_.value_or(tint));
            cairo_rectangle(cr, segment.x(), segment.y(), segment.width(), segment.height());
            cairo_fill(cr);
        }
        // Drawn after this segment's fill and centred on the boundary, so the fill cannot cover
        // its half of the line.
        if (i > 0) {
            setSourceColor(cr, borderColor());
            cairo_rectangle(cr, segment.x() - 0.5, 0, 1, b.height());
            cairo_fill(cr);
        }
        TextStyle style;
        style.font = font_;
        style.alignment = TextAlignment::center;
        style.color = selected ? selectedTitleColor_.value_or(Color::white())
                               : normalTitleColor_.value_or(tint);
        TextLayout layout(titles_[i], style, segment.width() - 8);
        layout.draw(cr, {segment.x() + 4, segment.midY() - layout.size().height / 2});
    }
}

void SegmentedControl::touchesEnded(const Touch& touch) {
    int index = segmentAt(touch.locationIn(this));
    // Read before the base class handles the touch, since that may clear the highlight.
    bool wasTracking = isHighlighted();
    Control::touchesEnded(touch);
    if (wasTracking && isEnabled() && index != noSegment && index != selected_) {
        // Selected before the event goes out, so handlers read the new index.
        setSelectedSegmentIndex(index);
        sendActions(ControlEvent::valueChanged);
    }
}

}  // namespace platform::ui
