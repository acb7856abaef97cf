#include "platform/ui/TapGestureRecognizer.h"

#include <cmath>

namespace platform::ui {

void TapGestureRecognizer::touchBegan(const Touch& touch) {
    lastTouch_ = touch;
    timeout_.cancel();
    if (taps_ == 0) {
        firstTap_ = touch.startLocation;
    } else {
        Point d = touch.startLocation - firstTap_;
        if (std::hypot(d.x, d.y) > maximumTapDistance) {
            fail();
        }
    }
}

void TapGestureRecognizer::touchMoved(const Touch& touch) {
    lastTouch_ = touch;
    Point d = touch.location - touch.startLocation;
    if (std::hypot(d.x, d.y) > allowableMovement) {
        fail();
    }
}

void TapGestureRecognizer::touchEnded(const Touch& touch) {
    lastTouch_ = touch;
    if (state() != State::possible) {
        return;
    }
    if (++taps_ >= numberOfTaps_) {
        setState(State::ended);
        return;
    }
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    timeout_ = MainLoop::shared().schedule(maximumInterval, [weak] {
        if (auto self = weak.lock()) {
            self->fail();
            self->reset();
        }
    });
}

void TapGestureRecognizer::didReset() {
    taps_ = 0;
    timeout_.cancel();
}

}  // namespace platform::ui
