/*
 * Declares the phone login screen, which owns its controls through shared pointers and exposes
 * them by reference. The pointers are filled in by viewDidLoad, so the accessors and the layout
 * may be used only after it has run.
 */
#pragma once

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "ui/account/AccountPanelViewController.h"
#include "ui/account/AgreementCheckLabel.h"
#include "ui/account/CountdownButton.h"
#include "ui/account/PhoneNumberField.h"

namespace sdk {

// Logs in with a phone number and an SMS code.
class PhoneLoginViewController : public AccountPanelViewController {
  public:
    // Stops a countdown that is still running when the screen goes away.
    ~PhoneLoginViewController() override;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;

    PhoneNumberField& phoneField() const { return *phoneField_; }
    platform::ui::TextField& codeField() const { return *codeField_; }
    CountdownButton& countdownButton() const { return *countdownButton_; }
    platform::ui::Button& loginButton() const { return *loginButton_; }
    AgreementCheckLabel& agreementLabel() const { return *agreementLabel_; }

  private:
    // Does nothing further when the phone and code check fails or no delegate takes the login.
    void loginTapped();

    std::shared_ptr<PhoneNumberField> phoneField_;
    std::shared_ptr<platform::ui::TextField> codeField_;
    std::shared_ptr<CountdownButton> countdownButton_;
    std::shared_ptr<platform::ui::Button> loginButton_;
    std::shared_ptr<AgreementCheckLabel> agreementLabel_;
};

}  // namespace sdk
