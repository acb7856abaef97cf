/*
 * Declares two account panel screens, one that resets a forgotten password by phone number and
 * code and one that changes the password of a logged-in account. Both keep their controls in
 * shared pointers that start out null and hand them out as plain references. An accessor
 * dereferences its pointer without a check, so it may be called only once that control has been
 * created.
 */
#pragma once

#include <memory>

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "ui/account/AccountLoginViewController.h"
#include "ui/account/AccountPanelViewController.h"
#include "ui/account/CountdownButton.h"
#include "ui/account/PhoneNumberField.h"

namespace sdk {

// Sets a new password for a forgotten account by phone number and SMS code, then fills the
// account login screen in and goes back to it.
class ResetPasswordViewController : public AccountPanelViewController {
  public:
    ~ResetPasswordViewController() override;

    // The delegate is held weakly, so the caller has to keep it alive; this screen does not extend
    // its life.
    void setPrefillDelegate(std::weak_ptr<AccountPrefillDelegate> delegate) {
        prefillDelegate_ = std::move(delegate);
    }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;

    PhoneNumberField& phoneField() const { return *phoneField_; }
    platform::ui::TextField& codeField() const { return *codeField_; }
    CountdownButton& countdownButton() const { return *countdownButton_; }
    platform::ui::TextField& passwordField() const { return *passwordField_; }
    platform::ui::Button& submitButton() const { return *submitButton_; }

  private:
    void submitTapped();

    // Has to be locked before use, and the lock yields null once the delegate is gone.
    std::weak_ptr<AccountPrefillDelegate> prefillDelegate_;
    std::shared_ptr<PhoneNumberField> phoneField_;
    std::shared_ptr<platform::ui::TextField> codeField_;
    std::shared_ptr<CountdownButton> countdownButton_;
    std::shared_ptr<platform::ui::TextField> passwordField_;
    std::shared_ptr<platform::ui::Button> submitButton_;
};

// Changes the logged-in account's password; closes its window after a change.
class ChangePasswordViewController : public AccountPanelViewController {
  public:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    platform::ui::TextField& accountField() const { return *accountField_; }
    platform::ui::TextField& oldPasswordField() const { return *oldPasswordField_; }
    platform::ui::TextField& newPasswordField() const { return *newPasswordField_; }
    platform::ui::Button& changeButton() const { return *changeButton_; }
    platform::ui::View& logViewerCorner() const { return *logViewerCorner_; }

  private:
    void changeTapped();

    // Shared ownership lets a parent view hold the same objects as these members, which start out
    // null.
    std::shared_ptr<platform::ui::TextField> accountField_;
    std::shared_ptr<platform::ui::TextField> oldPasswordField_;
    std::shared_ptr<platform::ui::TextField> newPasswordField_;
    std::shared_ptr<platform::ui::Button> changeButton_;
    std::shared_ptr<platform::ui::View> logViewerCorner_;
};

}  // namespace sdk
