#pragma once

#include "platform/runtime/MainLoop.h"
#include "platform/ui/GestureRecognizer.h"

namespace platform::ui {

enum SwipeDirection : unsigned { swipeRight = 1, swipeLeft = 2, swipeUp = 4, swipeDown = 8 };

// Recognised when the touch travels 50 points in one of the allowed
// directions while staying mostly on that axis, within half a second.
class SwipeGestureRecognizer : public GestureRecognizer {
  public:
    static constexpr double minimumDistance = 50;
    static constexpr Duration maximumDuration{500};

    explicit SwipeGestureRecognizer(Action action = {}, unsigned directions = swipeRight)
        : GestureRecognizer(std::move(action)), directions_(directions) {}

    unsigned directions() const { return directions_; }
    // The direction that was recognised.
    SwipeDirection recognizedDirection() const { return recognized_; }

    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;

  private:
    void evaluate(const Touch& touch, bool final);

    unsigned directions_;
    MainLoop::TimePoint beganAt_;
    SwipeDirection recognized_ = swipeRight;
};

}  // namespace platform::ui
