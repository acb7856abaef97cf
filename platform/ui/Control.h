#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

enum class ControlEvent {
    touchDown,
    touchUpInside,
    touchUpOutside,
    touchCancel,
    valueChanged,
    editingDidBegin,
    editingChanged,
    editingDidEnd,
    editingDidEndOnExit,
};

enum ControlState : unsigned {
    stateNormal = 0,
    stateHighlighted = 1,
    stateDisabled = 2,
    stateSelected = 4
};

// A view that tracks touches into events: highlighted while a touch is down
// on it, touchUpInside when it is lifted within 70 points of the bounds.
// A disabled control takes no touches.
class Control : public View {
  public:
    using Action = std::function<void(Control&)>;
    static constexpr double trackingSlop = 70;

    using View::View;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    unsigned state() const;

    void addAction(ControlEvent event, Action action);
    void removeActions(ControlEvent event);
    void sendActions(ControlEvent event);
    // Shorthand for touchUpInside.
    void onTap(std::function<void()> action);

    View* hitTest(Point p) override;
    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

  protected:
    virtual void stateDidChange() { setNeedsDisplay(); }

  private:
    bool inTrackingArea(const Touch& touch) const;

    bool enabled_ = true;
    bool highlighted_ = false;
    bool selected_ = false;
    bool tracking_ = false;
    std::map<ControlEvent, std::vector<Action>> actions_;
};

}  // namespace platform::ui
