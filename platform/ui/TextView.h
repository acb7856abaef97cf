#pragma once

#include <memory>
#include <string>

#include "platform/ui/ScrollView.h"
#include "platform/ui/TextLayout.h"

namespace platform::ui {

class Label;

// Read-only text of any length, wrapped to the width and scrolled
// vertically.
class TextView : public ScrollView {
  public:
    TextView();
    explicit TextView(const Rect& frame);
    ~TextView() override;

    const std::string& text() const;
    void setText(const std::string& text);
    void setFont(const Font& font);
    void setTextColor(const Color& color);
    void setTextContainerInset(const EdgeInsets& insets);

    void layoutSubviews() override;

  private:
    std::shared_ptr<Label> label_;
    EdgeInsets inset_{8, 5, 8, 5};
};

}  // namespace platform::ui
