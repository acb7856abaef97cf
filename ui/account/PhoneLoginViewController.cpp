/*
 * Builds the phone login screen, lays it out and passes the typed number and code on to the
 * panel's delegate. viewDidLoad creates the controls that layout, the tap handler and
 * viewDidDisappear then dereference without a check, so it has to run before them. Sending the
 * code is wired to the countdown button, whose countdown is stopped when the screen is destroyed.
 */
#include "ui/account/PhoneLoginViewController.h"

#include <nlohmann/json.hpp>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/EmptyValue.h"
#include "foundation/logging/SDKLogger.h"
#include "ui/LoadingHUD.h"
#include "ui/ThemeFactory.h"

namespace sdk {

// The button is still null if the screen is destroyed before its view was loaded, hence the check.
PhoneLoginViewController::~PhoneLoginViewController() {
    if (countdownButton_) {
        countdownButton_->stopCountdown();
    }
}

void PhoneLoginViewController::viewDidLoad() {
    AccountPanelViewController::viewDidLoad();
    const auto& panel = view();
    const UITexts& texts = ThemeFactory::texts();

    // shared_from_this needs a screen already owned by a shared pointer, which is why this is not
    // done in a constructor.
    phoneField_ = PhoneNumberField::withController(shared_from_this());
    phoneField_->textField().setAccessibilityId("phoneField");
    panel->addSubview(phoneField_);
    codeField_ = ThemeFactory::codeField();
    codeField_->setAccessibilityId("codeField");
    panel->addSubview(codeField_);
    countdownButton_ = std::make_shared<CountdownButton>();
    countdownButton_->setAccessibilityId("sendCodeButton");
    wireSendCode(*countdownButton_, phoneField_, ThemeFactory::style().smsCodeTypePhoneLogin);
    panel->addSubview(countdownButton_);
    loginButton_ = ThemeFactory::primaryButtonWithTitle(entryText(texts.phoneLoginButtonTitle));
    loginButton_->setAccessibilityId("phoneLoginButton");
    loginButton_->onTap([this] { loginTapped(); });
    panel->addSubview(loginButton_);
    agreementLabel_ = AgreementCheckLabel::agreementLabelWithCheckbox(false);
    // The label belongs to the screen and keeps this handler, so a strong capture would form a
    // cycle and neither would be freed.
    agreementLabel_->setLinkTapHandler([screen = weakSelf(this)](AgreementCheckLabel&) {
        if (auto shown = screen.lock()) {
            shown->pushAgreementDocuments(shown->agreementLabel_, true);
        }
    });
    panel->addSubview(agreementLabel_);
}

void PhoneLoginViewController::viewDidLayoutSubviews() {
    AccountPanelViewController::viewDidLayoutSubviews();
    const UIStyleConfig& s = ThemeFactory::style();
    const platform::ui::Size panel = view()->size();
    const double width = panel.width - 2 * s.horizontalMargin;
    phoneField_->setFrame({s.horizontalMargin, s.contentTopMargin, width, s.fieldHeight});
    const double codeTop = phoneField_->frame().maxY() + s.fieldSpacing;
    const double buttonWidth = countdownButton_->sizeThatFits({0, 0}).width;
    const double right = phoneField_->frame().maxX();
    countdownButton_->setFrame({right - buttonWidth, codeTop, buttonWidth, s.fieldHeight});
    // The code field takes what the button leaves. With a panel 300 wide, margins of 20, a button
    // 80 wide and a gap of 10, the button spans 200 to 280 and the field gets 280 - 80 - 10 - 20 =
    // 170.
    codeField_->setFrame({s.horizontalMargin, codeTop,
                          right - buttonWidth - s.elementGap - s.horizontalMargin, s.fieldHeight});
    loginButton_->setFrame(
        {s.horizontalMargin, codeField_->frame().maxY() + s.fieldSpacing, width, s.buttonHeight});
    const double labelWidth = panel.width - 2 * s.panelSideMargin;
    const double labelHeight = agreementLabel_->sizeThatFits({labelWidth, 0}).height;
    // Measured from the bottom edge, so a text that wraps onto more lines grows upwards.
    agreementLabel_->setFrame(
        {s.panelSideMargin, panel.height - s.smallInset - labelHeight, labelWidth, labelHeight});
}

void PhoneLoginViewController::viewDidDisappear(bool animated) {
    AccountPanelViewController::viewDidDisappear(animated);
    stopCountdownIfGone(*countdownButton_);
}

void PhoneLoginViewController::loginTapped() {
    if (!hasPhoneAndCode(*phoneField_, *codeField_)) {
        return;
    }
    if (auto delegate = delegateFor(PanelScreenDelegate::Operation::loginWithPhone)) {
        // Shown only once a delegate is found, because the completion below is what hides it
        // again.
        LoadingHUD::show();
        // The full number already starts with the area code, which is also passed separately. The
        // completion captures nothing, so it can still run after this screen is gone.
        delegate->loginWithPhone(phoneField_->fullPhoneNumber(), codeField_->text(),
                                 phoneField_->areaCodeString(),
                                 [](const nlohmann::json&) { LoadingHUD::hide(); });
    }
}

}  // namespace sdk
