/*
 * Turns touch callbacks into highlight changes and control events, and runs the actions registered
 * for each event. A touch is tracked from touchesBegan until it ends, is cancelled or the control
 * is disabled; without tracking, later callbacks do nothing. The state setters report through
 * stateDidChange, and only when a value really changes.
 */
#include "platform/ui/Control.h"

#include "platform/ui/Touch.h"

namespace platform::ui {

void Control::setEnabled(bool enabled) {
    if (enabled != enabled_) {
        enabled_ = enabled;
        if (!enabled) {
            // Disabling in the middle of a touch ends tracking, so the later lift sends no event.
            // The fields are written directly so that stateDidChange runs once for the whole
            // change.
            highlighted_ = false;
            tracking_ = false;
        }
        stateDidChange();
    }
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted != highlighted_) {
        highlighted_ = highlighted;
        stateDidChange();
    }
}

void Control::setSelected(bool selected) {
    if (selected != selected_) {
        selected_ = selected;
        stateDidChange();
    }
}

// The bits combine: highlighted and selected together give 1 | 4 = 5.
unsigned Control::state() const {
    unsigned s = stateNormal;
    if (highlighted_) {
        s |= stateHighlighted;
    }
    if (!enabled_) {
        s |= stateDisabled;
    }
    if (selected_) {
        s |= stateSelected;
    }
    return s;
}

void Control::addAction(ControlEvent event, Action action) {
    actions_[event].push_back(std::move(action));
}

void Control::removeActions(ControlEvent event) {
    actions_.erase(event);
}

void Control::sendActions(ControlEvent event) {
    auto it = actions_.find(event);
    if (it == actions_.end()) {
        return;
    }
    // An action may drop the last outside reference to this control; this one keeps it alive until
    // the loop ends. It requires the control to be owned by a shared_ptr.
    auto keep = shared_from_this();
    auto actions = it->second;  // an action may change the list
    for (auto& action : actions) {
        action(*this);
    }
}

void Control::onTap(std::function<void()> action) {
    addAction(ControlEvent::touchUpInside, [action = std::move(action)](Control&) { action(); });
}

View* Control::hitTest(Point p) {
    View* hit = View::hitTest(p);
    // A disabled control is transparent to touches.
    if (!enabled_ && hit == this) {
        return nullptr;
    }
    return hit;
}

bool Control::inTrackingArea(const Touch& touch) const {
    // The negative inset grows the bounds: a 100 x 40 control accepts x from -70 to 170 and y from
    // -70 to 110.
    return bounds().insetBy(-trackingSlop, -trackingSlop).contains(touch.locationIn(this));
}

void Control::touchesBegan(const Touch&) {
    if (!enabled_) {
        return;
    }
    tracking_ = true;
    setHighlighted(true);
    sendActions(ControlEvent::touchDown);
}

void Control::touchesMoved(const Touch& touch) {
    if (tracking_) {
        // Leaving the area only removes the highlight. Tracking goes on, so sliding back in
        // highlights the control again.
        setHighlighted(inTrackingArea(touch));
    }
}

void Control::touchesEnded(const Touch& touch) {
    if (!tracking_) {
        return;
    }
    // Tracking and highlight are cleared before the actions run, so they see the control in its
    // state after the touch.
    tracking_ = false;
    setHighlighted(false);
    sendActions(inTrackingArea(touch) ? ControlEvent::touchUpInside : ControlEvent::touchUpOutside);
}

void Control::touchesCancelled(const Touch&) {
    if (!tracking_) {
        return;
    }
    tracking_ = false;
    setHighlighted(false);
    sendActions(ControlEvent::touchCancel);
}

}  // namespace platform::ui
