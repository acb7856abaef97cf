#pragma once

#include <memory>
#include <string>

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace sdk {

// A dark box with a spinner and a text over its host, which it blocks for touches while a
// request runs: one process-wide HUD on the key window, or new ones inside a given view. The
// class operations take effect on a later main-loop turn, in the order they were called.
class LoadingHUD : public platform::ui::View {
  public:
    static constexpr double minimumBoxWidth = 120;
    static constexpr double textPadding = 16;

    static void show();
    static void showWithText(const std::string& text);
    static void hide();
    static void showInView(std::shared_ptr<platform::ui::View> host);
    static void showInView(std::shared_ptr<platform::ui::View> host, const std::string& text);
    static void hideInView(std::shared_ptr<platform::ui::View> host);
    // The process-wide HUD while it exists.
    static LoadingHUD* current();

    explicit LoadingHUD(const platform::ui::Rect& frame);

    void startAnimating();
    void stopAnimating();
    // Sets the text and widens the box to it, within the key window's width.
    void setText(const std::string& text);

    platform::ui::View& boxView() const { return *box_; }
    platform::ui::ActivityIndicator& activityIndicator() const { return *indicator_; }
    platform::ui::Label& textLabel() const { return *label_; }

    void layoutSubviews() override;

  private:
    std::shared_ptr<platform::ui::View> box_;
    std::shared_ptr<platform::ui::ActivityIndicator> indicator_;
    std::shared_ptr<platform::ui::Label> label_;
    double boxWidth_ = 0;
};

}  // namespace sdk
