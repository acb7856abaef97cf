#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Geometry.h"
#include "platform/ui/Touch.h"

namespace platform::ui {

class View;

// Turns the touch sequence on its view (or a subview) into a gesture.
// Discrete gestures (tap, swipe) go possible -> ended (recognised) or
// failed; continuous ones (pan, long press) go possible -> began ->
// changed... -> ended or cancelled. The action runs on every change of a
// continuous gesture and once when a discrete one is recognised. When a
// gesture begins or is recognised the other recognisers of that touch fail,
// and the touched view gets touchesCancelled if cancelsTouchesInView.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
  public:
    enum class State { possible, began, changed, ended, cancelled, failed };
    using Action = std::function<void(GestureRecognizer&)>;

    explicit GestureRecognizer(Action action = {}) : action_(std::move(action)) {}
    virtual ~GestureRecognizer() = default;

    void setAction(Action action) { action_ = std::move(action); }
    State state() const { return state_; }
    View* view() const { return view_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    // Consulted before a touch is delivered; answering false leaves the
    // recogniser out of that touch.
    void setShouldReceiveTouch(std::function<bool(const Touch&)> f) {
        shouldReceive_ = std::move(f);
    }

    // Where the gesture is (the current touch), in a view's coordinates.
    Point locationIn(const View* view) const;

    virtual bool isContinuous() const { return false; }

    // Driven by the event dispatcher.
    bool shouldReceive(const Touch& touch) const {
        return !shouldReceive_ || shouldReceive_(touch);
    }
    virtual void touchBegan(const Touch& touch) = 0;
    virtual void touchMoved(const Touch& touch) = 0;
    virtual void touchEnded(const Touch& touch) = 0;
    virtual void touchCancelled(const Touch& touch);
    void fail();
    // Back to possible after a finished gesture.
    void reset();
    bool isActive() const { return state_ == State::began || state_ == State::changed; }
    bool isFinished() const {
        return state_ == State::ended || state_ == State::cancelled || state_ == State::failed;
    }
    // Called by the dispatcher to learn when this recogniser wins a touch.
    void setStateObserver(std::function<void(GestureRecognizer&)> observer) {
        observer_ = std::move(observer);
    }

  protected:
    void setState(State state);
    virtual void didReset() {}
    Touch lastTouch_;

  private:
    friend class View;
    View* view_ = nullptr;
    Action action_;
    State state_ = State::possible;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    std::function<bool(const Touch&)> shouldReceive_;
    std::function<void(GestureRecognizer&)> observer_;
};

}  // namespace platform::ui
