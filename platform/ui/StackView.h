#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace platform::ui {

enum class StackAxis { horizontal, vertical };
enum class StackDistribution { fill, fillEqually, equalSpacing };
enum class StackAlignment { fill, leading, center, trailing };

// Lays its arranged views out in a row or a column. fill keeps each view's
// length along the axis and gives the rest to the last one; fillEqually
// makes them equal; equalSpacing keeps their lengths and spreads the spare
// room evenly between them (never less than `spacing`).
class StackView : public View {
  public:
    explicit StackView(StackAxis axis = StackAxis::horizontal);

    void addArrangedSubview(std::shared_ptr<View> view);
    void removeArrangedSubview(const View* view);
    const std::vector<std::shared_ptr<View>>& arrangedSubviews() const { return arranged_; }

    void setAxis(StackAxis axis);
    void setSpacing(double spacing);
    void setDistribution(StackDistribution distribution);
    void setAlignment(StackAlignment alignment);

    // Hidden arranged views take no room.
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;

  private:
    std::vector<std::shared_ptr<View>> arranged_;
    StackAxis axis_;
    double spacing_ = 0;
    StackDistribution distribution_ = StackDistribution::fill;
    StackAlignment alignment_ = StackAlignment::fill;
};

}  // namespace platform::ui
