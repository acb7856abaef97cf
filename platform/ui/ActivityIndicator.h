#pragma once

#include "platform/runtime/MainLoop.h"
#include "platform/ui/View.h"

namespace platform::ui {

enum class ActivityIndicatorStyle { medium, large };

// A spinner of twelve spokes that turns one step every twelfth of a second
// while animating; hidden when stopped unless told otherwise.
class ActivityIndicator : public View {
  public:
    explicit ActivityIndicator(ActivityIndicatorStyle style = ActivityIndicatorStyle::medium);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    void setHidesWhenStopped(bool hides);
    const Color& color() const { return color_; }
    void setColor(const Color& color);
    // The spoke drawn brightest, 0..11.
    int phase() const;

    Size sizeThatFits(Size size) const override;
    void draw(cairo_t* cr) override;

  private:
    ActivityIndicatorStyle style_;
    Color color_ = Color::gray(0.55);
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
    MainLoop::TimePoint startedAt_;
    Timer timer_;
};

}  // namespace platform::ui
