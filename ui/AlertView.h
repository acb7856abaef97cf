#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/View.h"

namespace sdk {

// The SDK's own alert: a dimmed full-screen view with a box holding a title, a message and its
// buttons, in a window of its own above the game and every SDK screen. A tap on a button fades
// the alert out, closes its window and reports the button's index.
class AlertView : public platform::ui::View {
  public:
    using Completion = std::function<void(int index)>;

    static constexpr double boxWidth = 270;
    static constexpr double buttonHeight = 40;

    // Shows the alert above everything; the completion may be empty. Without button titles the
    // alert gets one OK button, so that it can always be closed.
    static std::shared_ptr<AlertView> showWithTitle(const std::string& title,
                                                    const std::string& message,
                                                    std::vector<std::string> buttonTitles,
                                                    Completion completion);
    // One OK button.
    static std::shared_ptr<AlertView> showWithTitle(const std::string& title,
                                                    const std::string& message,
                                                    Completion completion);

    AlertView(const platform::ui::Rect& frame, const std::string& title, const std::string& message,
              std::vector<std::string> buttonTitles, Completion completion);

    platform::ui::View& alertBoxView() const { return *box_; }
    platform::ui::StackView& buttonStackView() const { return *buttons_; }
    platform::ui::Label* titleLabel() const { return title_.get(); }
    platform::ui::Label* messageLabel() const { return message_.get(); }

    void layoutSubviews() override;

  private:
    void buttonTapped(const platform::ui::Button& button);

    Completion completion_;
    std::shared_ptr<platform::ui::View> box_;
    std::shared_ptr<platform::ui::Label> title_;
    std::shared_ptr<platform::ui::Label> message_;
    std::shared_ptr<platform::ui::StackView> buttons_;
};

}  // namespace sdk
