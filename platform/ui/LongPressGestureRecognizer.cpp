/*
 * Starts a timer when the touch goes down and begins the gesture if it fires while the state is
 * still possible. Moving too far or lifting earlier cancels the timer and fails the gesture.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

#include <cmath>

namespace platform::ui {

void LongPressGestureRecognizer::touchBegan(const Touch& touch) {
    lastTouch_ = touch;
    // The callback uses the recognizer only if this can still be locked, and the lock keeps it
    // alive while the state changes.
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    timer_ = MainLoop::shared().schedule(minimumDuration_, [this, weak] {
        if (auto self = weak.lock(); self && state() == State::possible) {
            setState(State::began);
        }
    });
}

void LongPressGestureRecognizer::touchMoved(const Touch& touch) {
    lastTouch_ = touch;
    if (state() == State::possible) {
        Point d = touch.location - touch.startLocation;
        // A move of 6 across and 8 down is exactly 10 and still allowed.
        if (std::hypot(d.x, d.y) > allowableMovement) {
            timer_.cancel();
            fail();
        }
    } else if (isActive()) {
        setState(State::changed);
    }
}

void LongPressGestureRecognizer::touchEnded(const Touch& touch) {
    lastTouch_ = touch;
    timer_.cancel();
    if (isActive()) {
        setState(State::ended);
    } else if (state() == State::possible) {
        fail();
    }
}

}  // namespace platform::ui
