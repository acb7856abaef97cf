/*
 * Tracks one touch in screen coordinates and turns it into a view's space only when translation or
 * velocity is asked for. Each move updates the velocity first, then decides whether the pan
 * begins, goes on or waits, so the action sees current values.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include <chrono>
#include <cmath>

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

Point toView(const View* view, Point screen) {
    // Without a window there is nothing to convert through, so the screen point is used as it is.
    if (!view || !view->window()) {
        return screen;
    }
    return view->convertPointFrom(view->window()->convertFromScreen(screen), nullptr);
}

}  // namespace

Point PanGestureRecognizer::translationIn(const View* view) const {
    // The superview's space stays put when the view itself is moved by the pan; a view without a
    // superview uses its own.
    const View* space = view && view->superview() ? view->superview() : view;
    return toView(space, lastTouch_.location) - toView(space, start_);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view) {
    const View* space = view && view->superview() ? view->superview() : view;
    Point nowInSpace = toView(space, lastTouch_.location);
    // Moves the start, not the touch: with the finger at 120, a translation of 20 puts the start
    // at 100, and zero puts it under the finger.
    Point startInSpace = nowInSpace - translation;
    // Back to screen coordinates through the same space.
    if (space && space->window()) {
        start_ = space->window()->convertToScreen(space->convertPointTo(startInSpace, nullptr));
    } else {
        start_ = startInSpace;
    }
}

Point PanGestureRecognizer::velocityIn(const View* view) const {
    const View* space = view && view->superview() ? view->superview() : view;
    // Converts two points a second's travel apart and subtracts them, so the space's origin
    // cancels out.
    return toView(space, lastTouch_.location + velocity_) - toView(space, lastTouch_.location);
}

void PanGestureRecognizer::touchBegan(const Touch& touch) {
    lastTouch_ = touch;
    velocity_ = {};
    lastTime_ = touch.timestamp;
    lastLocation_ = touch.location;
}

void PanGestureRecognizer::touchMoved(const Touch& touch) {
    lastTouch_ = touch;
    double dt = std::chrono::duration<double>(touch.timestamp - lastTime_).count();
    // With no time passed the division is skipped and the old sample kept, so the next step covers
    // this movement too. 5 points in 0.01 seconds give 500 a second.
    if (dt > 0) {
        Point step = touch.location - lastLocation_;
        velocity_ = {step.x / dt, step.y / dt};
        lastTime_ = touch.timestamp;
        lastLocation_ = touch.location;
    }
    if (state() == State::possible) {
        Point d = touch.location - touch.startLocation;
        // Shorter moves leave the state possible, and later ones are measured again from the
        // touch's start.
        if (std::hypot(d.x, d.y) < hysteresis) {
            return;
        }
        if (shouldBegin_ && !shouldBegin_(*this)) {
            fail();
            return;
        }
        // Measured from where the finger went down, so content follows it exactly.
        start_ = touch.startLocation;
        setState(State::began);
    } else if (isActive()) {
        setState(State::changed);
    }
}

void PanGestureRecognizer::touchEnded(const Touch& touch) {
    // The velocity is left as the last move set it, so an action run at the end can still read it.
    lastTouch_ = touch;
    if (isActive()) {
        setState(State::ended);
    } else if (state() == State::possible) {
        fail();
    }
}

}  // namespace platform::ui
