/*
 * Routes one touch at a time to gesture recognisers and to the view under it, and text input to
 * the first responder of the key window. A touch down picks the view and gathers recognisers from
 * it and its ancestors; moves and lifts then reach the recognisers before the view. The first
 * recogniser to begin or end wins, which fails its rivals and may cancel the touch for the view.
 * Recognisers still undecided at the end are carried over to the next touch.
 */
#include "platform/ui/EventDispatcher.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

constexpr double multiTapDistance = 20;

// A button's own tap wins over a single-tap recogniser of an ancestor.
bool controlTakesTap(const View* hit, const View* owner, const GestureRecognizer& r) {
    // Recognisers for several taps are never held back by a control.
    auto* tap = dynamic_cast<const TapGestureRecognizer*>(&r);
    if (!tap || tap->numberOfTaps() != 1) {
        return false;
    }
    // The walk stops before the owner, so a recogniser attached to the control itself still gets
    // its tap.
    for (const View* v = hit; v && v != owner; v = v->superview()) {
        if (auto* c = dynamic_cast<const Control*>(v); c && c->isEnabled()) {
            return true;
        }
    }
    return false;
}

}  // namespace

void EventDispatcher::touchDown(Point p) {
    // A second touch down without a lift first cancels the running sequence, while its view and
    // recognisers are still known.
    if (tracking_) {
        cancelTouch();
    }
    Screen& screen = Screen::shared();
    tracking_ = true;
    viewCancelled_ = false;
    winner_ = nullptr;
    recognizers_.clear();
    view_.reset();
    auto now = MainLoop::shared().now();
    Point fromLastTap = p - lastTapLocation_;
    // The time runs from the last lift to this touch down. A touch soon enough and within 20
    // points raises the count, so a third quick tap has tapCount 3; otherwise counting starts
    // again at 1.
    bool continuesTaps = lastTapCount_ > 0 && now - lastTapTime_ <= Duration(350) &&
                         std::hypot(fromLastTap.x, fromLastTap.y) <= multiTapDistance;
    touch_ = Touch{};
    touch_.phase = Touch::Phase::began;
    touch_.location = touch_.previousLocation = touch_.startLocation = p;
    touch_.tapCount = continuesTaps ? lastTapCount_ + 1 : 1;
    touch_.timestamp = now;

    // A touch on the visible keyboard, or on no view at all, is tracked until its lift but
    // delivered to nobody.
    swallowed_ = screen.keyboard().isVisible() && screen.keyboard().frame().contains(p);
    View* hit = swallowed_ ? nullptr : screen.hitTest(p);
    if (!hit) {
        swallowed_ = true;
        for (auto& r : waiting_) {
            r->fail();
            r->reset();
        }
        waiting_.clear();
        return;
    }
    touch_.view = hit;
    touch_.window = hit->window();
    view_ = hit->shared_from_this();

    // The order is from the hit view outwards, so inner recognisers see the touch first and have
    // the first chance to win.
    for (View* v = hit; v; v = v->superview()) {
        for (auto& r : v->gestureRecognizers()) {
            if (r->isEnabled() && r->state() == GestureRecognizer::State::possible &&
                r->shouldReceive(touch_) && !controlTakesTap(hit, v, *r)) {
                recognizers_.push_back(r);
            }
        }
    }
    // These were left undecided by the previous touch. One that does not take part in this touch
    // cannot continue, so it is failed and made ready for a new start.
    for (auto& r : waiting_) {
        if (std::find(recognizers_.begin(), recognizers_.end(), r) == recognizers_.end()) {
            r->fail();
            r->reset();
        }
    }
    waiting_.clear();
    for (auto& r : recognizers_) {
        // Observers must be in place before the first touchBegan, because a recogniser may already
        // win there.
        r->setStateObserver([this](GestureRecognizer& g) { recognizerChanged(g); });
    }
    // Iterates over a copy, since a handler may call back into the dispatcher and change the
    // member list.
    auto list = recognizers_;
    for (auto& r : list) {
        if (winner_) {
            break;
        }
        r->touchBegan(touch_);
    }
    // A recogniser that wins on touch down may already have cancelled the view, which then gets
    // touchesCancelled without a touchesBegan.
    if (!viewCancelled_) {
        view_->touchesBegan(touch_);
    }
}

void EventDispatcher::deliver(Touch::Phase phase, Point p) {
    touch_.phase = phase;
    touch_.previousLocation = touch_.location;
    touch_.location = p;
    touch_.timestamp = MainLoop::shared().now();
    auto list = recognizers_;
    for (auto& r : list) {
        // Once there is a winner, the others hear nothing more of this touch.
        if (winner_ && winner_ != r.get()) {
            continue;
        }
        if (r->state() != GestureRecognizer::State::possible && !r->isActive()) {
            continue;
        }
        if (phase == Touch::Phase::moved) {
            r->touchMoved(touch_);
        } else if (phase == Touch::Phase::ended) {
            r->touchEnded(touch_);
        } else {
            r->touchCancelled(touch_);
        }
    }
}

void EventDispatcher::touchMove(Point p) {
    if (!tracking_ || swallowed_) {
        if (tracking_) {
            touch_.location = p;
        }
        return;
    }
    // Handlers may reset view_ or remove the view; this reference keeps it alive through the
    // calls.
    auto keep = view_;
    deliver(Touch::Phase::moved, p);
    if (!viewCancelled_ && view_) {
        view_->touchesMoved(touch_);
    }
}

void EventDispatcher::touchUp(Point p) {
    if (!tracking_) {
        return;
    }
    if (swallowed_) {
        tracking_ = false;
        return;
    }
    auto keep = view_;
    deliver(Touch::Phase::ended, p);
    if (!viewCancelled_ && view_) {
        view_->touchesEnded(touch_);
    }
    // Remembered for counting the next tap. A swallowed touch returns earlier and leaves these
    // values alone.
    lastTapLocation_ = p;
    lastTapTime_ = touch_.timestamp;
    lastTapCount_ = touch_.tapCount;
    finishSequence();
}

void EventDispatcher::cancelTouch() {
    if (!tracking_) {
        return;
    }
    if (!swallowed_) {
        auto keep = view_;
        deliver(Touch::Phase::cancelled, touch_.location);
        cancelViewTouch();
    }
    // A cancelled touch breaks a series of taps: the next one counts as the first.
    lastTapCount_ = 0;
    finishSequence();
}

void EventDispatcher::finishSequence() {
    tracking_ = false;
    for (auto& r : recognizers_) {
        // The observer goes first, so that state changes made by reset() are not reported here.
        r->setStateObserver({});
        if (r->isFinished()) {
            r->reset();
        } else if (r->state() == GestureRecognizer::State::possible) {
            // Still possible after the lift, as a recogniser waiting for a second tap would be, so
            // it keeps its state for the next touch.
            waiting_.push_back(r);
        }
    }
    recognizers_.clear();
    view_.reset();
    winner_ = nullptr;
}

void EventDispatcher::recognizerChanged(GestureRecognizer& g) {
    if (!tracking_ || winner_) {
        return;
    }
    auto state = g.state();
    if (state != GestureRecognizer::State::began && state != GestureRecognizer::State::ended) {
        return;
    }
    // Set before the rivals are failed: their state changes come back into this method and return
    // at the check above.
    winner_ = &g;
    for (auto& r : recognizers_) {
        if (r.get() != &g && r->state() == GestureRecognizer::State::possible) {
            r->fail();
        }
    }
    // If the winner does not cancel touches, the view keeps receiving them alongside it.
    if (g.cancelsTouchesInView()) {
        cancelViewTouch();
    }
}

void EventDispatcher::cancelViewTouch() {
    if (viewCancelled_ || !view_) {
        return;
    }
    // Set before the call, so a nested cancel does nothing and the view is told once. The copy
    // leaves the phase of touch_ unchanged for recognisers still being served.
    viewCancelled_ = true;
    Touch t = touch_;
    t.phase = Touch::Phase::cancelled;
    auto keep = view_;
    keep->touchesCancelled(t);
}

void EventDispatcher::insertText(const std::string& text) {
    // Without a key window or a first responder the input is dropped; the two methods below do the
    // same.
    Window* key = Screen::shared().keyWindow();
    if (key && key->firstResponder()) {
        key->firstResponder()->insertText(text);
    }
}

void EventDispatcher::deleteBackward() {
    Window* key = Screen::shared().keyWindow();
    if (key && key->firstResponder()) {
        key->firstResponder()->deleteBackward();
    }
}

void EventDispatcher::insertReturn() {
    Window* key = Screen::shared().keyWindow();
    if (key && key->firstResponder()) {
        key->firstResponder()->insertReturn();
    }
}

// Forgets the current touch silently: unlike cancelTouch, it sends no cancellation to the view or
// the recognisers.
void EventDispatcher::reset() {
    for (auto& r : recognizers_) {
        r->setStateObserver({});
        r->reset();
    }
    for (auto& r : waiting_) {
        r->reset();
    }
    recognizers_.clear();
    waiting_.clear();
    view_.reset();
    tracking_ = false;
    winner_ = nullptr;
    lastTapCount_ = 0;
}

}  // namespace platform::ui
