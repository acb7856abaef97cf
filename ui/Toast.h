#pragma once

#include <memory>
#include <string>

#include "platform/runtime/MainLoop.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace sdk {

// A short message bubble at the top, centre or bottom of the key window that goes away by
// itself. Toasts do not queue: a new one lies over an older one. Touches pass through.
class Toast : public platform::ui::View {
  public:
    enum class Position : unsigned { top = 0, center = 1, bottom = 2 };

    static constexpr double defaultDuration = 2.0;
    static constexpr double edgeGap = 30;
    static constexpr double screenMargin = 40;

    // The work runs on a later main-loop turn. A duration of 0 keeps the toast until it is
    // dismissed.
    static void show(const std::string& message, double duration, Position position);
    static void showTop(const std::string& message);
    static void showCenter(const std::string& message);
    static void showBottom(const std::string& message);

    // The look of every toast made afterwards.
    static void setDefaultBackgroundColor(const platform::ui::Color& color);
    static void setDefaultTextColor(const platform::ui::Color& color);
    static void setDefaultFont(const platform::ui::Font& font);
    static void setDefaultCornerRadius(double radius);

    Toast(const std::string& message, Position position);

    Position position() const { return position_; }
    platform::ui::View& bubbleView() const { return *bubble_; }
    platform::ui::Label& messageLabel() const { return *label_; }

    void showWithDuration(double duration);
    void dismiss();

    void layoutSubviews() override;

  private:
    platform::ui::Transform hiddenTransform(bool entering) const;

    Position position_;
    std::shared_ptr<platform::ui::View> bubble_;
    std::shared_ptr<platform::ui::Label> label_;
    platform::Timer dismissTimer_;
    bool dismissing_ = false;
};

}  // namespace sdk
