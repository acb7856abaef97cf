#pragma once

#include "platform/runtime/MainLoop.h"
#include "platform/ui/GestureRecognizer.h"

namespace platform::ui {

// Begins when the touch has stayed down (within 10 points) for the minimum
// duration; then follows the touch until it is lifted.
class LongPressGestureRecognizer : public GestureRecognizer {
  public:
    static constexpr double allowableMovement = 10;

    explicit LongPressGestureRecognizer(Action action = {},
                                        Duration minimumDuration = Duration(500))
        : GestureRecognizer(std::move(action)), minimumDuration_(minimumDuration) {}

    bool isContinuous() const override { return true; }
    void setMinimumDuration(Duration d) { minimumDuration_ = d; }

    void touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;

  protected:
    void didReset() override { timer_.cancel(); }

  private:
    Duration minimumDuration_;
    Timer timer_;
};

}  // namespace platform::ui
