/*
 * Holds the state shared by all windows: the device profile, the visible windows sorted for
 * drawing, the key window with its history, and the damage to redraw. Windows report being
 * created, shown, hidden, raised or destroyed, and the lists, damage and keyboard are brought up
 * to date from that. Window pointers are raw and not owned, so a window must report its
 * destruction.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

#include "platform/runtime/NotificationCenter.h"
#include "platform/ui/Window.h"

namespace platform::ui {

Screen& Screen::shared() {
    // Never destroyed: windows kept by other singletons may go away after it.
    static Screen* screen = new Screen;
    return *screen;
}

// The keyboard keeps this address, so a new profile is assigned into the same member.
Screen::Screen() : keyboard_(&profile_) {}

Screen::~Screen() = default;

void Screen::reset(const DeviceProfile& profile) {
    profile_ = profile;
    key_ = nullptr;
    keyHistory_.clear();
    // Only clears the flag; no hide notification is posted.
    keyboard_.reset();
    events_.reset();
    for (Window* w : all_) {
        if (w->frame().size == Size{}) {
            continue;
        }
        w->invalidateAll();
    }
    // Clearing comes after the windows are invalidated and before the whole screen is added, or
    // that last damage would be lost.
    damage_.clear();
    invalidate(bounds());
}

void Screen::setOrientation(Orientation orientation) {
    // Bounds follow the profile's orientation, so they are read before and after it changes.
    Rect old = bounds();
    profile_.orientation = orientation;
    Rect now = bounds();
    if (old != now) {
        for (Window* w : all_) {
            // Only a window whose frame equals the old bounds is resized; a smaller one keeps its
            // frame.
            if (w->frame() == old) {
                w->setFrame(now);
            }
        }
        invalidate(now);
    }
    NotificationCenter::shared().post(orientationDidChangeNotification,
                                      {{"orientation", static_cast<int>(orientation)}});
}

View* Screen::hitTest(Point p) const {
    // Walks a copy, so a window shown or hidden during the calls does not upset the loop.
    auto windows = visible_;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        Window* w = *it;
        if (View* hit = w->hitTest(w->convertFromScreen(p))) {
            return hit;
        }
    }
    return nullptr;
}

void Screen::layoutIfNeeded() {
    auto windows = visible_;
    for (Window* w : windows) {
        w->layoutIfNeeded();
    }
}

void Screen::invalidate(const Rect& r) {
    Rect i = r.insetBy(-1, -1).integral();
    if (i.isEmpty()) {
        return;
    }
    // The damage is stored before the frame is requested, so a handler that draws at once finds
    // it.
    damage_.add(i);
    requestFrame();
}

std::vector<Rect> Screen::takeDamage() {
    return damage_.take();
}

void Screen::windowCreated(Window* w) {
    all_.push_back(w);
}

void Screen::windowDestroyed(Window* w) {
    all_.erase(std::remove(all_.begin(), all_.end(), w), all_.end());
    // Only a visible window leaves something to redraw where it stood.
    if (std::find(visible_.begin(), visible_.end(), w) != visible_.end()) {
        visible_.erase(std::remove(visible_.begin(), visible_.end(), w), visible_.end());
        invalidate(w->frame());
    }
    resignKey(w);
    keyHistory_.erase(std::remove(keyHistory_.begin(), keyHistory_.end(), w), keyHistory_.end());
}

void Screen::windowVisibilityChanged(Window* w) {
    bool listed = std::find(visible_.begin(), visible_.end(), w) != visible_.end();
    if (!w->isHidden()) {
        // Showing a window gives it a new number even if it is already listed, which brings it to
        // the front of its level: of windows 1 and 2, the first shown again becomes 3.
        w->order_ = nextOrder_++;
        if (!listed) {
            visible_.push_back(w);
        }
        sortVisible();
        w->invalidateAll();
    } else if (listed) {
        visible_.erase(std::remove(visible_.begin(), visible_.end(), w), visible_.end());
        invalidate(w->frame());
        resignKey(w);
    }
}

void Screen::windowLevelChanged(Window* w) {
    sortVisible();
    invalidate(w->frame());
}

void Screen::sortVisible() {
    std::stable_sort(visible_.begin(), visible_.end(), [](const Window* a, const Window* b) {
        // Level decides first: a window at level 1 with order 1 stands above one at level 0 with
        // order 3.
        if (a->level() != b->level()) {
            return a->level() < b->level();
        }
        return a->order_ < b->order_;
    });
}

void Screen::makeKey(Window* w) {
    if (key_ == w) {
        return;
    }
    key_ = w;
    // Removing the earlier entry first keeps each window in the history once, with the newest at
    // the end.
    keyHistory_.erase(std::remove(keyHistory_.begin(), keyHistory_.end(), w), keyHistory_.end());
    keyHistory_.push_back(w);
    keyboard_.responderChanged(w->firstResponder());
}

void Screen::resignKey(Window* w) {
    // Done even when the window is not key, so that it cannot be handed key status from the
    // history later.
    keyHistory_.erase(std::remove(keyHistory_.begin(), keyHistory_.end(), w), keyHistory_.end());
    if (key_ != w) {
        return;
    }
    // Key status goes back to the window that had it before, if still shown.
    key_ = nullptr;
    // Newest first: if A, B and C became key in turn and C resigns, B is tried, then A.
    for (auto it = keyHistory_.rbegin(); it != keyHistory_.rend(); ++it) {
        if (!(*it)->isHidden() && (*it)->canBecomeKey()) {
            key_ = *it;
            break;
        }
    }
    // The keyboard follows the new key window's responder; with no key window it hides.
    keyboard_.responderChanged(key_ ? key_->firstResponder() : nullptr);
}

}  // namespace platform::ui
