#pragma once

#include <functional>

#include "platform/ui/TimingFunction.h"

namespace platform::ui {

struct AnimationOptions {
    double duration = 0.25;  // seconds
    double delay = 0;        // seconds
    TimingFunction timing = TimingFunction::easeInOut();
    // Start from what is on screen instead of the last model value when the
    // property is already animating.
    bool beginFromCurrentState = false;
};

// Block animations: every change of alpha, transform, centre (and so frame
// position) or scroll offset made inside `changes` animates from its old to
// its new value on the main loop's clock. The model values change at once;
// the screen shows presentation values. `completion` runs once, on a later
// main-loop turn, after the last of those animations ends: with true, or
// with false when any of them was replaced or removed.
class Animation {
  public:
    using Completion = std::function<void(bool finished)>;

    static void run(const AnimationOptions& options, const std::function<void()>& changes,
                    Completion completion = {});
    static void run(double duration, const std::function<void()>& changes,
                    Completion completion = {});
};

}  // namespace platform::ui
