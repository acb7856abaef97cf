#pragma once

#include "core/interfaces/PushMessageModel.h"
#include "ui/marquee/MarqueeView.h"

namespace sdk {

// A marquee of push messages: each message becomes its repeat count of one-line items that run
// one after another in a single lane.
class PushMarqueeView : public MarqueeView {
  public:
    // Between an item's lane and the next.
    static constexpr double kSpacing = 6;

    // At the message's offset below the window's top inset.
    PushMarqueeView(const platform::ui::Rect& frame, double topOffset);

    double topOffset() const { return topOffset_; }
    void addMessage(const PushMessageModel& message);

    // The size of the message's text on one line.
    static platform::ui::Size textSize(const PushMessageModel& message);

  private:
    double topOffset_;
};

}  // namespace sdk
