#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/DeviceProfile.h"
#include "platform/ui/DirtyRegion.h"
#include "platform/ui/EventDispatcher.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Keyboard.h"

namespace platform::ui {

class NativeView;
class View;
class Window;

// Posted through platform::NotificationCenter with {"orientation": int}.
inline constexpr const char* orientationDidChangeNotification = "platform.ui.orientationDidChange";

// The device screen: its profile, the windows on it in drawing order, the
// key window, the keyboard and the routing of input. Main thread only.
class Screen {
  public:
    static Screen& shared();

    // A fresh device: hides the keyboard, forgets the key window and every
    // pending damage. Windows that exist stay registered.
    void reset(const DeviceProfile& profile);
    const DeviceProfile& profile() const { return profile_; }
    Rect bounds() const { return profile_.screenBounds(); }
    double scale() const { return profile_.scale; }
    // Turns the device: windows that filled the screen fill it again.
    void setOrientation(Orientation orientation);

    // Visible windows, bottom to top.
    const std::vector<Window*>& windows() const { return visible_; }
    Window* keyWindow() const { return key_; }
    // The view under a screen point, top window first; windows that answer
    // no view let the touch through.
    View* hitTest(Point screenPoint) const;

    Keyboard& keyboard() { return keyboard_; }
    EventDispatcher& events() { return events_; }

    // Runs pending layout in every visible window.
    void layoutIfNeeded();

    // Damage that belongs to no window: a window shown, hidden or moved.
    void invalidate(const Rect& screenRect);
    std::vector<Rect> takeDamage();

    // Native child views (such as web views) that a window backend places.
    const std::vector<NativeView*>& nativeViews() const { return nativeViews_; }

    // A window backend that draws only when something changed is told of every change here:
    // damage, a layout to run, a native view come or gone, animations started or stopped.
    // One handler at a time; empty to stop.
    void setFrameRequestHandler(std::function<void()> handler) {
        frameRequestHandler_ = std::move(handler);
    }
    void requestFrame() {
        if (frameRequestHandler_) {
            frameRequestHandler_();
        }
    }

    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

  private:
    friend class Window;
    friend class NativeView;
    Screen();
    ~Screen();

    void windowCreated(Window* w);
    void windowDestroyed(Window* w);
    void windowVisibilityChanged(Window* w);
    void windowLevelChanged(Window* w);
    void makeKey(Window* w);
    void resignKey(Window* w);
    void sortVisible();

    DeviceProfile profile_;
    std::vector<Window*> all_;
    std::vector<Window*> visible_;
    std::vector<Window*> keyHistory_;
    Window* key_ = nullptr;
    unsigned long nextOrder_ = 1;
    Keyboard keyboard_;
    EventDispatcher events_;
    DirtyRegion damage_;
    std::vector<NativeView*> nativeViews_;
    std::function<void()> frameRequestHandler_;
};

}  // namespace platform::ui
