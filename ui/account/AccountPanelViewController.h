#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "ui/BasePanelViewController.h"

namespace sdk {

class AgreementCheckLabel;
class CountdownButton;
class PhoneNumberField;

// What the account screens share: the form alerts, pushing the next screen with the same
// delegate, and the send-code request of the phone screens.
class AccountPanelViewController : public BasePanelViewController {
  protected:
    // An alert titled with the alert title, one button.
    static void showFormAlert(const std::optional<std::string>& message);
    // The length as the forms count it: UTF-16 code units, nothing trimmed.
    static std::size_t inputLength(const std::string& text);
    // Shorter than the configured minimum input length.
    static bool isTooShort(const std::string& text);

    // The eye button of a password field (the first subview of its right view): each tap shows
    // or hides the password. Nothing when the field has none.
    static platform::ui::Button* wireEyeButton(platform::ui::TextField& field);

    // Pushes the screen, not animated, with this screen's delegate.
    void pushScreen(const std::shared_ptr<BasePanelViewController>& screen);
    // Pushes the customer-service page, not animated, with this screen's delegate.
    void pushCustomerService();
    // Pushes the agreement documents, not animated; the player's answer there ticks or unticks
    // the label. agreeOnly: the documents show only their agree button and get this screen's
    // delegate; otherwise both buttons and no delegate.
    void pushAgreementDocuments(const std::shared_ptr<AgreementCheckLabel>& label, bool agreeOnly);

    // The countdown's send-code handler: a blank phone stops the count and alerts; otherwise the
    // delegate is asked for a code of the type under the loading HUD; the code-sent toast on
    // success, the count stopped on failure (the delegate has shown why).
    void wireSendCode(CountdownButton& button, const std::shared_ptr<PhoneNumberField>& phone,
                      std::optional<std::string> codeType);

    // Alerts and answers false when the phone or the code is blank, the phone first.
    static bool hasPhoneAndCode(const PhoneNumberField& phone, const platform::ui::TextField& code);
    // Stops the countdown once this screen has left its window; a screen only covered (by the
    // country picker) keeps counting.
    void stopCountdownIfGone(CountdownButton& button);

    // This screen, to be captured by completions that may outlive it.
    template <class T>
    std::weak_ptr<T> weakSelf(T* self) {
        return std::static_pointer_cast<T>(self->shared_from_this());
    }
};

}  // namespace sdk
