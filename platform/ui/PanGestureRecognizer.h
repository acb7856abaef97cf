#pragma once

#include <functional>

#include "platform/ui/GestureRecognizer.h"

namespace platform::ui {

// Begins once the touch has moved 10 points; reports the translation since
// the touch went down and the velocity in points per second.
class PanGestureRecognizer : public GestureRecognizer {
  public:
    static constexpr double hysteresis = 10;

    explicit PanGestureRecognizer(Action action = {}) : GestureRecognizer(std::move(action)) {}

    bool isContinuous() const override { return true; }
    // Consulted when the pan would begin; false makes it fail instead.
    void setShouldBegin(std::function<bool(PanGestureRecognizer&)> f) {
        shouldBegin_ = std::move(f);
    }

    // In the coordinates of `view`'s superview (the view itself when null is
    // not meant: pass the view whose superview moves with the finger).
    Point translationIn(const View* view) const;
    void setTranslation(Point translation, const View* view);
    Point velocityIn(const View* view) const;
    // Movement so far in screen points, before the pan has begun.
    Point movement() const { return lastTouch_.location - lastTouch_.startLocation; }

    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;

  private:
    Point start_;  // screen coordinates
    Point velocity_;
    MainLoop::TimePoint lastTime_;
    Point lastLocation_;
    std::function<bool(PanGestureRecognizer&)> shouldBegin_;
};

}  // namespace platform::ui
