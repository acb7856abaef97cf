/*
 * Scrolls by moving the origin of the view's own bounds, which is the content offset; no second
 * copy of it is kept. The pan recognizer asks whether a drag may begin, then feeds handlePan and,
 * through it, scrollForPan, which moves the bounds and calls notifyScroll. A release ends the
 * scrolling at once or, with paging, starts an animated setContentOffset whose completion ends it.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Animation.h"
#include "platform/ui/PanGestureRecognizer.h"

namespace platform::ui {

ScrollView::ScrollView() : ScrollView(Rect{}) {}

ScrollView::ScrollView(const Rect& frame) : View(frame) {
    setClipsToBounds(true);
    pan_ = std::make_shared<PanGestureRecognizer>(
        [this](GestureRecognizer& g) { handlePan(static_cast<PanGestureRecognizer&>(g)); });
    // A disabled view refuses the pan before panShouldBegin, which a subclass may override, is
    // even asked.
    pan_->setShouldBegin(
        [this](PanGestureRecognizer& p) { return scrollEnabled_ && panShouldBegin(p.movement()); });
    addGestureRecognizer(pan_);
}

ScrollView::~ScrollView() = default;

void ScrollView::setContentSize(Size size) {
    if (size != contentSize_) {
        contentSize_ = size;
        setNeedsLayout();
    }
}

// Never below zero, which clamp relies on as its upper limit. Content 500 high in bounds of 480
// gives 20; content that fits gives 0 and cannot be dragged.
Point ScrollView::maximumContentOffset() const {
    return {std::max(0.0, contentSize_.width - bounds().width()),
            std::max(0.0, contentSize_.height - bounds().height())};
}

Point ScrollView::clamp(Point p) const {
    Point max = maximumContentOffset();
    return {std::clamp(p.x, 0.0, max.x), std::clamp(p.y, 0.0, max.y)};
}

void ScrollView::notifyScroll() {
    setNeedsLayout();
    contentOffsetDidChange();
    if (onScroll_) {
        onScroll_(*this);
    }
}

void ScrollView::endScrolling() {
    if (onEndScrolling_) {
        onEndScrolling_(*this);
    }
}

// Takes the offset as given, without clamping. When animated, onScroll_ still runs once per call,
// not for each step of the animation.
void ScrollView::setContentOffset(Point offset, bool animated) {
    if (offset == contentOffset()) {
        return;
    }
    if (!animated) {
        setBounds({offset, bounds().size});
        notifyScroll();
        return;
    }
    AnimationOptions options;
    options.duration = 0.3;
    options.timing = TimingFunction::easeOut();
    options.beginFromCurrentState = true;
    std::weak_ptr<View> weak = weak_from_this();
    Animation::run(
        options,
        [&] {
            setBounds({offset, bounds().size});
        },
        [weak](bool finished) {
            // The weak pointer keeps the animation from prolonging the view's life. An interrupted
            // animation reports no end here: a drag that stops it will report its own.
            if (auto self = std::static_pointer_cast<ScrollView>(weak.lock()); self && finished) {
                self->endScrolling();
            }
        });
    notifyScroll();
}

// Judges by the dominant axis, a tie counting as vertical. A movement of (12, 5) begins only if
// the content is wider than the bounds.
bool ScrollView::panShouldBegin(Point movement) {
    Point max = maximumContentOffset();
    bool horizontal = std::abs(movement.x) > std::abs(movement.y);
    return horizontal ? max.x > 0 : max.y > 0;
}

void ScrollView::handlePan(PanGestureRecognizer& pan) {
    scrollForPan(pan);
}

void ScrollView::scrollForPan(PanGestureRecognizer& pan) {
    using State = GestureRecognizer::State;
    switch (pan.state()) {
        case State::began:
            removeAllAnimations();
            dragging_ = true;
            dragStart_ = contentOffset();
            if (onBeginDragging_) {
                onBeginDragging_(*this);
            }
            // Whatever the finger has already moved by now is applied at once.
            [[fallthrough]];
        case State::changed: {
            Point t = pan.translationIn(this);
            // Measured from the start of the drag, and against the finger: from 100, a translation
            // of -30 gives 130, or 120 if that is the maximum.
            Point target = clamp(dragStart_ - t);
            if (target != contentOffset()) {
                setBounds({target, bounds().size});
                notifyScroll();
            }
            break;
        }
        case State::ended:
        case State::cancelled: {
            dragging_ = false;
            // An empty page size would make settle divide by zero.
            if (!paging_ || bounds().width() <= 0 || bounds().height() <= 0) {
                endScrolling();
                break;
            }
            Point v = pan.velocityIn(this);
            // Works on one axis. With pages of 320 and a drag begun at 320, releasing at 410 goes
            // back to page 1, but a velocity of -500 goes on to page 2, offset 640. The result
            // stays within one page of the start, and max may stop it short of a full page.
            auto settle = [](double offset, double start, double velocity, double page,
                             double max) {
                double startPage = std::round(start / page);
                double nearest = std::round(offset / page);
                if (velocity < -300) {
                    nearest = startPage + 1;
                } else if (velocity > 300) {
                    nearest = startPage - 1;
                }
                nearest = std::clamp(nearest, startPage - 1, startPage + 1);
                return std::clamp(nearest * page, 0.0, max);
            };
            Point max = maximumContentOffset();
            Point target{settle(contentOffset().x, dragStart_.x, v.x, bounds().width(), max.x),
                         settle(contentOffset().y, dragStart_.y, v.y, bounds().height(), max.y)};
            // setContentOffset returns early for an unchanged offset, so the end has to be
            // reported here.
            if (target == contentOffset()) {
                endScrolling();
            } else {
                setContentOffset(target, true);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace platform::ui
