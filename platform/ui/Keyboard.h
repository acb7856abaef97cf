#pragma once

#include <nlohmann/json.hpp>

#include "platform/ui/DeviceProfile.h"
#include "platform/ui/Geometry.h"

typedef struct _cairo cairo_t;

namespace platform::ui {

class View;

// Posted through platform::NotificationCenter with {"frameBegin": rect,
// "frameEnd": rect, "duration": seconds}; rects are {"x","y","width","height"}
// in screen coordinates.
inline constexpr const char* keyboardWillShowNotification = "platform.ui.keyboardWillShow";
inline constexpr const char* keyboardDidShowNotification = "platform.ui.keyboardDidShow";
inline constexpr const char* keyboardWillHideNotification = "platform.ui.keyboardWillHide";
inline constexpr const char* keyboardDidHideNotification = "platform.ui.keyboardDidHide";

// The on-screen keyboard, simulated: it comes up when a text input becomes
// first responder of the key window and goes when none is left. It covers
// the bottom of the screen and swallows touches there.
class Keyboard {
  public:
    static constexpr double animationDuration = 0.25;

    bool isVisible() const { return visible_; }
    // The frame while shown, for a device.
    static Rect shownFrame(const DeviceProfile& profile);
    Rect frame() const;

    static nlohmann::json rectToJson(const Rect& r);
    static Rect rectFromJson(const nlohmann::json& j);
    static Rect endFrame(const nlohmann::json& info) {
        return rectFromJson(info.value("frameEnd", nlohmann::json::object()));
    }
    static double duration(const nlohmann::json& info) { return info.value("duration", 0.0); }

    void draw(cairo_t* cr) const;

  private:
    friend class Screen;
    friend class Window;
    explicit Keyboard(const DeviceProfile* profile) : profile_(profile) {}
    void responderChanged(View* responder);
    // Slides the keyboard in or out and posts the will- and did- notifications.
    void setVisible(bool visible);
    void reset() { visible_ = false; }

    const DeviceProfile* profile_;
    bool visible_ = false;
};

}  // namespace platform::ui
