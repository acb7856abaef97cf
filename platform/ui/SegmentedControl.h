#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Font.h"

namespace platform::ui {

// A row of equal segments with titles; a tap selects one and sends
// valueChanged when the selection changes. Colours default to the tint.
class SegmentedControl : public Control {
  public:
    static constexpr int noSegment = -1;

    explicit SegmentedControl(std::vector<std::string> titles = {});

    int numberOfSegments() const { return static_cast<int>(titles_.size()); }
    const std::string& titleForSegment(int index) const { return titles_.at(index); }
    void setTitles(std::vector<std::string> titles);
    int selectedSegmentIndex() const { return selected_; }
    // Programmatic selection sends no event.
    void setSelectedSegmentIndex(int index);

    void setTitleColor(const Color& color, unsigned state = stateNormal);
    void setSelectedSegmentColor(const Color& color);
    void setFont(const Font& font);
    // The segment under a point in the bounds, or noSegment.
    int segmentAt(Point p) const;

    void draw(cairo_t* cr) override;
    void touchesEnded(const Touch& touch) override;

  private:
    std::vector<std::string> titles_;
    int selected_ = noSegment;
    std::optional<Color> normalTitleColor_, selectedTitleColor_, selectedSegmentColor_;
    Font font_ = Font::system(13);
};

}  // namespace platform::ui
