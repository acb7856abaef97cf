/*
 * Places its arranged views one after another along an axis. The views are held twice, as subviews
 * and in arranged_, whose order is the layout order. Setters only request layout; layoutSubviews
 * then reads the views' current sizes, works out lengths and gap from the distribution, and sets
 * each frame using the alignment. Hidden views stay arranged but are skipped in measuring and
 * layout.
 */
#include "platform/ui/StackView.h"

#include <algorithm>

namespace platform::ui {

StackView::StackView(StackAxis axis) : axis_(axis) {}

void StackView::addArrangedSubview(std::shared_ptr<View> view) {
    if (!view) {
        return;
    }
    // Copied here first, because the next line moves the pointer away.
    arranged_.push_back(view);
    addSubview(std::move(view));
    setNeedsLayout();
}

// A view that is not arranged, or null, changes nothing. The entry in arranged_ keeps the view
// alive until it has left its superview.
void StackView::removeArrangedSubview(const View* view) {
    auto it = std::find_if(arranged_.begin(), arranged_.end(),
                           [view](const auto& v) { return v.get() == view; });
    if (it != arranged_.end()) {
        (*it)->removeFromSuperview();
        arranged_.erase(it);
        setNeedsLayout();
    }
}

void StackView::setAxis(StackAxis axis) {
    axis_ = axis;
    setNeedsLayout();
}

void StackView::setSpacing(double spacing) {
    spacing_ = spacing;
    setNeedsLayout();
}

void StackView::setDistribution(StackDistribution distribution) {
    distribution_ = distribution;
    setNeedsLayout();
}

void StackView::setAlignment(StackAlignment alignment) {
    alignment_ = alignment;
    setNeedsLayout();
}

// Ignores the proposed size and adds up current ones: widths 50 and 30 with spacing 10 give 90
// across a row, and the tallest view gives the height.
Size StackView::sizeThatFits(Size) const {
    double along = 0, across = 0;
    int shown = 0;
    for (const auto& v : arranged_) {
        if (v->isHidden()) {
            continue;
        }
        Size s = v->size();
        along += axis_ == StackAxis::horizontal ? s.width : s.height;
        across = std::max(across, axis_ == StackAxis::horizontal ? s.height : s.width);
        ++shown;
    }
    // With nothing shown the count would be -1; the maximum keeps the spacing at zero.
    along += spacing_ * std::max(0, shown - 1);
    return axis_ == StackAxis::horizontal ? Size{along, across} : Size{across, along};
}

void StackView::layoutSubviews() {
    std::vector<View*> shown;
    for (const auto& v : arranged_) {
        if (!v->isHidden()) {
            shown.push_back(v.get());
        }
    }
    // Past this point n is at least 1, which the divisions and the unsigned n - 1 below depend on.
    if (shown.empty()) {
        View::layoutSubviews();
        return;
    }
    bool horizontal = axis_ == StackAxis::horizontal;
    Size b = bounds().size;
    double length = horizontal ? b.width : b.height;
    double depth = horizontal ? b.height : b.width;
    std::size_t n = shown.size();
    std::vector<double> lengths;
    double total = 0;
    for (View* v : shown) {
        double l = horizontal ? v->size().width : v->size().height;
        lengths.push_back(l);
        total += l;
    }
    double gap = spacing_;
    // Take lengths 50 and 30, spacing 10 and room for 200. fillEqually gives 95 each, fill makes
    // the last one 140, and equalSpacing widens the gap to 120.
    if (distribution_ == StackDistribution::fillEqually) {
        double each = (length - spacing_ * (n - 1)) / n;
        std::fill(lengths.begin(), lengths.end(), std::max(0.0, each));
    } else if (distribution_ == StackDistribution::fill) {
        // Also shrinks the last view when room is short, down to zero. Repeating the pass changes
        // nothing: 140 + 200 - 190 - 10 is 140 again.
        lengths.back() = std::max(0.0, lengths.back() + length - total - spacing_ * (n - 1));
    } else if (n > 1) {
        // A single view has no gap to widen and stays at the start. When room is short the gap
        // remains at spacing_ and the views run past the end.
        gap = std::max(spacing_, (length - total) / (n - 1));
    }
    double position = 0;
    for (std::size_t i = 0; i < n; ++i) {
        View* v = shown[i];
        // Across the axis a view keeps its own size unless the alignment is fill. In a depth of
        // 40, a view of 20 is offset by 10 when centred and by 20 when trailing.
        double vDepth = horizontal ? v->size().height : v->size().width;
        double offset = 0;
        switch (alignment_) {
            case StackAlignment::fill:
                vDepth = depth;
                break;
            case StackAlignment::leading:
                break;
            case StackAlignment::center:
                offset = (depth - vDepth) / 2;
                break;
            case StackAlignment::trailing:
                offset = depth - vDepth;
                break;
        }
        v->setFrame(horizontal ? Rect{position, offset, lengths[i], vDepth}
                               : Rect{offset, position, vDepth, lengths[i]});
        position += lengths[i] + gap;
    }
    View::layoutSubviews();
}

}  // namespace platform::ui
