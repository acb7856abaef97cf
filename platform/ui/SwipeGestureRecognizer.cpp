#include "platform/ui/SwipeGestureRecognizer.h"

#include <chrono>
#include <cmath>

namespace platform::ui {

void SwipeGestureRecognizer::touchBegan(const Touch& touch) {
    lastTouch_ = touch;
    beganAt_ = touch.timestamp;
}

void SwipeGestureRecognizer::touchMoved(const Touch& touch) {
    lastTouch_ = touch;
    evaluate(touch, false);
}

void SwipeGestureRecognizer::touchEnded(const Touch& touch) {
    lastTouch_ = touch;
    evaluate(touch, true);
}

void SwipeGestureRecognizer::evaluate(const Touch& touch, bool final) {
    if (state() != State::possible) {
        return;
    }
    if (touch.timestamp - beganAt_ > maximumDuration) {
        fail();
        return;
    }
    Point d = touch.location - touch.startLocation;
    double ax = std::abs(d.x), ay = std::abs(d.y);
    unsigned direction = 0;
    if (ax >= minimumDistance && ay < ax / 2) {
        direction = d.x > 0 ? swipeRight : swipeLeft;
    } else if (ay >= minimumDistance && ax < ay / 2) {
        direction = d.y > 0 ? swipeDown : swipeUp;
    }
    if (direction & directions_) {
        recognized_ = static_cast<SwipeDirection>(direction);
        setState(State::ended);
    } else if (direction || final) {
        fail();
    }
}

}  // namespace platform::ui
