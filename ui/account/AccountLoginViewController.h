#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "ui/account/AccountPanelViewController.h"
#include "ui/account/AgreementCheckLabel.h"

namespace sdk {

// Told the account and the new password after a reset, to fill them in.
class AccountPrefillDelegate {
  public:
    virtual ~AccountPrefillDelegate() = default;
    virtual void prefillAccount(const std::string& account, const std::string& password) = 0;
};

// The account and password fields both account screens start with; the submit checks the
// account length first, then the password length, then asks the delegate.
class AccountFormViewController : public AccountPanelViewController {
  public:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    platform::ui::TextField& accountField() const { return *accountField_; }
    platform::ui::TextField& passwordField() const { return *passwordField_; }
    platform::ui::Button* eyeButton() const { return eyeButton_; }
    platform::ui::Button& submitButton() const { return *submitButton_; }

  protected:
    virtual std::string submitTitle() const = 0;
    virtual PanelScreenDelegate::Operation submitOperation() const = 0;
    virtual void submit(PanelScreenDelegate& delegate, PanelScreenDelegate::Completion done) = 0;

  private:
    void submitTapped();

    std::shared_ptr<platform::ui::TextField> accountField_;
    std::shared_ptr<platform::ui::TextField> passwordField_;
    platform::ui::Button* eyeButton_ = nullptr;
    std::shared_ptr<platform::ui::Button> submitButton_;
};

// Logs in with an account name and a password; leads to registration and the password reset.
class AccountLoginViewController : public AccountFormViewController, public AccountPrefillDelegate {
  public:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // Shows the new password in clear.
    void prefillAccount(const std::string& account, const std::string& password) override;

    // Nothing when registration is hidden.
    platform::ui::Button* registerButton() const { return registerButton_.get(); }
    platform::ui::Button& forgotPasswordButton() const { return *forgotPasswordButton_; }

  protected:
    std::string submitTitle() const override;
    PanelScreenDelegate::Operation submitOperation() const override;
    void submit(PanelScreenDelegate& delegate, PanelScreenDelegate::Completion done) override;

  private:
    std::shared_ptr<platform::ui::Button> registerButton_;
    std::shared_ptr<platform::ui::Button> forgotPasswordButton_;
};

// Creates an account.
class AccountRegisterViewController : public AccountFormViewController {
  public:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    AgreementCheckLabel& agreementLabel() const { return *agreementLabel_; }

  protected:
    std::string submitTitle() const override;
    PanelScreenDelegate::Operation submitOperation() const override;
    void submit(PanelScreenDelegate& delegate, PanelScreenDelegate::Completion done) override;

  private:
    std::shared_ptr<AgreementCheckLabel> agreementLabel_;
};

}  // namespace sdk
