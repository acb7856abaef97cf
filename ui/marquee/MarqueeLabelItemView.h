#pragma once

#include <memory>

#include "core/interfaces/PushMessageModel.h"
#include "ui/marquee/MarqueeItemView.h"

namespace platform::ui {
class Label;
}

namespace sdk {

// A marquee item showing one line of a push message's text in its colours.
class MarqueeLabelItemView : public MarqueeItemView {
  public:
    // The label inside, 4 points from the left edge.
    static constexpr double kLeftInset = 4;

    MarqueeLabelItemView();

    const PushMessageModel& model() const { return model_; }
    // Text, font, colours (a colour that does not parse is logged and replaced by the
    // configured one) and the background's alpha.
    void setModel(PushMessageModel model);
    platform::ui::Label& messageLabel() const { return *messageLabel_; }

    void layoutSubviews() override;

  private:
    PushMessageModel model_;
    std::shared_ptr<platform::ui::Label> messageLabel_;
};

}  // namespace sdk
