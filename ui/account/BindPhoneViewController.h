#pragma once

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "ui/account/AccountPanelViewController.h"
#include "ui/account/CountdownButton.h"
#include "ui/account/PhoneNumberField.h"

namespace sdk {

// Binds a phone number to the logged-in account with an SMS code. Opened with [true, ...] it has
// no close button: only a successful binding leaves it.
class BindPhoneViewController : public AccountPanelViewController {
  public:
    ~BindPhoneViewController() override;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;

    // Element 0 of the parameter; false when it is missing or not a boolean.
    bool hidesCloseButton() const;

    PhoneNumberField& phoneField() const { return *phoneField_; }
    platform::ui::TextField& codeField() const { return *codeField_; }
    CountdownButton& countdownButton() const { return *countdownButton_; }
    platform::ui::Button& bindButton() const { return *bindButton_; }

  private:
    void bindTapped();

    std::shared_ptr<platform::ui::Label> hintLabel_;
    std::shared_ptr<PhoneNumberField> phoneField_;
    std::shared_ptr<platform::ui::TextField> codeField_;
    std::shared_ptr<CountdownButton> countdownButton_;
    std::shared_ptr<platform::ui::Button> bindButton_;
};

}  // namespace sdk
