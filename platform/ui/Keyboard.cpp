/*
 * Keeps one visible flag for a simulated keyboard and works out its frame from the device profile
 * on each call. A responder change reaches setVisible only when the flag must flip; that damages
 * the screen and posts the notifications. The JSON helpers write and read the rects those
 * notifications carry.
 */
#include "platform/ui/Keyboard.h"

#include <cairo.h>

#include "platform/runtime/NotificationCenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace platform::ui {

Rect Keyboard::shownFrame(const DeviceProfile& profile) {
    Size screen = profile.screenSize();
    double height = 0;
    if (profile.isPad()) {
        height = profile.isLandscape() ? 398 : 313;
    } else {
        // Only here is the bottom inset added: in portrait an inset of 34 gives 257 + 34 = 291.
        height = (profile.isLandscape() ? 171 : 257) + profile.safeAreaInsets().bottom;
    }
    return {0, screen.height - height, screen.width, height};
}

Rect Keyboard::frame() const {
    Rect shown = shownFrame(*profile_);
    if (visible_) {
        return shown;
    }
    // Hidden, it keeps its size but sits one height lower, its top on the screen's bottom edge.
    return shown.offsetBy(0, shown.height());
}

nlohmann::json Keyboard::rectToJson(const Rect& r) {
    return {{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}};
}

Rect Keyboard::rectFromJson(const nlohmann::json& j) {
    if (!j.is_object()) {
        return {};
    }
    return {j.value("x", 0.0), j.value("y", 0.0), j.value("width", 0.0), j.value("height", 0.0)};
}

void Keyboard::responderChanged(View* responder) {
    bool wants = responder && responder->wantsKeyboard();
    // Moving from one text input to another leaves the flag as it is, so nothing is posted.
    if (wants != visible_) {
        setVisible(wants);
    }
}

void Keyboard::setVisible(bool visible) {
    // frame() depends on the flag, so the start must be read before it changes and the end after.
    Rect begin = frame();
    visible_ = visible;
    Rect end = frame();
    nlohmann::json info = {{"frameBegin", rectToJson(begin)},
                           {"frameEnd", rectToJson(end)},
                           {"duration", animationDuration}};
    // Redraw where the keyboard is on screen: where it ends up, or where it was.
    Screen::shared().invalidate(visible ? end : begin);
    auto& notifications = NotificationCenter::shared();
    notifications.post(visible ? keyboardWillShowNotification : keyboardWillHideNotification, info);
    // Posted straight after the will- notification; the duration is only reported, not waited for.
    notifications.post(visible ? keyboardDidShowNotification : keyboardDidHideNotification, info);
}

void Keyboard::draw(cairo_t* cr) const {
    if (!visible_) {
        return;
    }
    Rect f = frame();
    cairo_save(cr);
    cairo_rectangle(cr, f.x(), f.y(), f.width(), f.height());
    cairo_set_source_rgb(cr, 0.82, 0.83, 0.85);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace platform::ui
