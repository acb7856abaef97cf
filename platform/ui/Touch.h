#pragma once

#include "platform/runtime/MainLoop.h"
#include "platform/ui/Geometry.h"

namespace platform::ui {

class View;
class Window;

// The one pointer of the simulated touch screen.
struct Touch {
    enum class Phase { began, moved, ended, cancelled };

    Phase phase = Phase::began;
    Point location;          // screen coordinates
    Point previousLocation;  // screen coordinates
    Point startLocation;     // screen coordinates
    int tapCount = 1;
    MainLoop::TimePoint timestamp;
    View* view = nullptr;      // the view the touch began on
    Window* window = nullptr;  // that view's window

    Point locationIn(const View* v) const;
    Point previousLocationIn(const View* v) const;
};

}  // namespace platform::ui
