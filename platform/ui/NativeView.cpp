/*
 * Enters each native view in the shared screen's list for as long as it lives, and answers whether
 * and where its widget should show.
 */
#include "platform/ui/NativeView.h"

#include <algorithm>

#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace platform::ui {

NativeView::NativeView() {
    Screen::shared().nativeViews_.push_back(this);
    Screen::shared().requestFrame();
}

NativeView::NativeView(const Rect& frame) : View(frame) {
    Screen::shared().nativeViews_.push_back(this);
    Screen::shared().requestFrame();
}

NativeView::~NativeView() {
    auto& list = Screen::shared().nativeViews_;
    // The list holds raw pointers, so the view must leave it before it is gone.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    Screen::shared().requestFrame();
}

bool NativeView::isEffectivelyVisible() const {
    if (!window()) {
        return false;
    }
    for (const View* v = this; v; v = v->superview()) {
        // Each alpha is tested alone, not multiplied: 0.1 inside 0.05 still counts as visible.
        if (v->isHidden() || v->alpha() < 0.01) {
            return false;
        }
    }
    return true;
}

Rect NativeView::frameInWindow() const {
    return convertRectTo(bounds(), nullptr);
}

}  // namespace platform::ui
