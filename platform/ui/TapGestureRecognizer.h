#pragma once

#include "platform/runtime/MainLoop.h"
#include "platform/ui/GestureRecognizer.h"

namespace platform::ui {

// Recognised after `numberOfTaps` taps, each released within 10 points of
// where it began and begun within 45 points of the first, with at most
// 0.35 s between one release and the next press.
class TapGestureRecognizer : public GestureRecognizer {
  public:
    static constexpr double allowableMovement = 10;
    static constexpr double maximumTapDistance = 45;
    static constexpr Duration maximumInterval{350};

    explicit TapGestureRecognizer(Action action = {}, int numberOfTaps = 1)
        : GestureRecognizer(std::move(action)), numberOfTaps_(numberOfTaps) {}

    int numberOfTaps() const { return numberOfTaps_; }
    void setNumberOfTaps(int n) { numberOfTaps_ = n < 1 ? 1 : n; }

    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;

  protected:
    void didReset() override;

  private:
    int numberOfTaps_;
    int taps_ = 0;
    Point firstTap_;
    Timer timeout_;
};

}  // namespace platform::ui
