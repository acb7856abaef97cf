#include "ui/FloatingBallWindow.h"

#include "platform/ui/ViewController.h"

namespace sdk {

platform::ui::View* FloatingBallWindow::hitTest(platform::ui::Point p) {
    platform::ui::View* hit = Window::hitTest(p);
    if (hit == this) {
        return nullptr;
    }
    if (rootViewController() && hit == rootViewController()->viewIfLoaded().get()) {
        return nullptr;
    }
    return hit;
}

}  // namespace sdk
