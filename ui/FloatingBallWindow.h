#pragma once

#include "platform/ui/Window.h"

namespace sdk {

// The floating ball's window: only its content takes touches; a touch on the window itself or on
// its root controller's bare view passes through to the windows below.
class FloatingBallWindow : public platform::ui::Window {
  public:
    using Window::Window;

    platform::ui::View* hitTest(platform::ui::Point p) override;
};

}  // namespace sdk
