/*
 * Converts touch positions into view coordinates and makes the state changes that recognisers
 * share. Apart from reset, these changes go through setState, which tells the observer first and
 * runs the action second.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform::ui {

Point Touch::locationIn(const View* v) const {
    if (!v || !v->window()) {
        return location;
    }
    // The stored location is in screen points, so it goes from screen to window and then to the
    // view.
    return v->convertPointFrom(v->window()->convertFromScreen(location), nullptr);
}

Point Touch::previousLocationIn(const View* v) const {
    if (!v || !v->window()) {
        return previousLocation;
    }
    return v->convertPointFrom(v->window()->convertFromScreen(previousLocation), nullptr);
}

void GestureRecognizer::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled && isActive()) {
        setState(State::cancelled);
    }
}

Point GestureRecognizer::locationIn(const View* view) const {
    return lastTouch_.locationIn(view);
}

void GestureRecognizer::touchCancelled(const Touch& touch) {
    lastTouch_ = touch;
    if (isActive()) {
        setState(State::cancelled);
    } else if (state_ == State::possible) {
        setState(State::failed);
    }
}

void GestureRecognizer::fail() {
    if (state_ == State::possible) {
        setState(State::failed);
    } else if (isActive()) {
        setState(State::cancelled);
    }
}

void GestureRecognizer::reset() {
    // Assigned directly, so neither the observer nor the action hears of the return to possible.
    state_ = State::possible;
    didReset();
}

void GestureRecognizer::setState(State state) {
    state_ = state;
    // Keeps the recogniser alive if a callback drops its last other owner.
    auto keep = shared_from_this();
    if (observer_) {
        observer_(*this);
    }
    // Tests the argument, not state_, so an observer that resets the recogniser doesn't suppress
    // the action.
    bool fires = isContinuous() ? (state == State::began || state == State::changed ||
                                   state == State::ended || state == State::cancelled)
                                : state == State::ended;
    if (fires && action_) {
        action_(*this);
    }
}

}  // namespace platform::ui
