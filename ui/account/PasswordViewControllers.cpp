#include "ui/account/PasswordViewControllers.h"

#include <nlohmann/json.hpp>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/EmptyValue.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "ui/LoadingHUD.h"
#include "ui/LogViewerViewController.h"
#include "ui/ThemeFactory.h"
#include "ui/Toast.h"
#include "ui/UIManager.h"

namespace sdk {

using Operation = PanelScreenDelegate::Operation;

ResetPasswordViewController::~ResetPasswordViewController() {
    if (countdownButton_) {
        countdownButton_->stopCountdown();
    }
}

void ResetPasswordViewController::viewDidLoad() {
    AccountPanelViewController::viewDidLoad();
    const auto& panel = view();
    phoneField_ = PhoneNumberField::withController(shared_from_this());
    panel->addSubview(phoneField_);
    codeField_ = ThemeFactory::codeField();
    panel->addSubview(codeField_);
    countdownButton_ = std::make_shared<CountdownButton>();
    wireSendCode(*countdownButton_, phoneField_, ThemeFactory::style().smsCodeTypeResetPassword);
    panel->addSubview(countdownButton_);
    passwordField_ = ThemeFactory::passwordFieldForNewPassword(true);
    wireEyeButton(*passwordField_);
    panel->addSubview(passwordField_);
    submitButton_ =
        ThemeFactory::primaryButtonWithTitle(entryText(ThemeFactory::texts().resetPasswordTitle));
    submitButton_->onTap([this] { submitTapped(); });
    panel->addSubview(submitButton_);
}

void ResetPasswordViewController::viewDidLayoutSubviews() {
    AccountPanelViewController::viewDidLayoutSubviews();
    const UIStyleConfig& s = ThemeFactory::style();
    const double width = view()->size().width - 2 * s.horizontalMargin;
    phoneField_->setFrame({s.horizontalMargin, s.contentTopMargin, width, s.fieldHeight});
    const double codeTop = phoneField_->frame().maxY() + s.itemSpacing;
    const double buttonWidth = countdownButton_->sizeThatFits({0, 0}).width;
    const double right = phoneField_->frame().maxX();
    countdownButton_->setFrame({right - buttonWidth, codeTop, buttonWidth, s.fieldHeight});
    codeField_->setFrame({s.horizontalMargin, codeTop,
                          right - buttonWidth - s.elementGap - s.horizontalMargin, s.fieldHeight});
    passwordField_->setFrame(
        {s.horizontalMargin, codeField_->frame().maxY() + s.itemSpacing, width, s.fieldHeight});
    submitButton_->setFrame({s.horizontalMargin, passwordField_->frame().maxY() + s.itemSpacing,
                             width, s.buttonHeight});
}

void ResetPasswordViewController::viewDidDisappear(bool animated) {
    AccountPanelViewController::viewDidDisappear(animated);
    stopCountdownIfGone(*countdownButton_);
}

void ResetPasswordViewController::submitTapped() {
    const UITexts& texts = ThemeFactory::texts();
    if (!hasPhoneAndCode(*phoneField_, *codeField_)) {
        return;
    }
    if (isTooShort(passwordField_->text())) {
        showFormAlert(texts.inputTooShortMessage);
        return;
    }
    auto delegate = delegateFor(Operation::resetPassword);
    if (!delegate) {
        return;
    }
    std::weak_ptr<ResetPasswordViewController> weakScreen = weakSelf(this);
    const std::string password = passwordField_->text();
    LoadingHUD::show();
    delegate->resetPassword(
        phoneField_->fullPhoneNumber(), codeField_->text(), phoneField_->areaCodeString(), password,
        [weakScreen, password](const nlohmann::json& account) {
            LoadingHUD::hide();
            auto screen = weakScreen.lock();
            if (!screen || !account.is_string()) {
                return;
            }
            Toast::showBottom(entryText(ThemeFactory::texts().passwordResetToast));
            if (auto prefill = screen->prefillDelegate_.lock()) {
                prefill->prefillAccount(account.get<std::string>(), password);
            }
            screen->backButtonTapped();
        });
}

void ChangePasswordViewController::viewDidLoad() {
    AccountPanelViewController::viewDidLoad();
    const auto& panel = view();
    closeButton().setHidden(false);
    accountField_ = ThemeFactory::accountField();
    accountField_->setText(ThemeFactory::currentAccountName().value_or(""));
    accountField_->setEnabled(false);
    panel->addSubview(accountField_);
    oldPasswordField_ = ThemeFactory::passwordFieldForNewPassword(false);
    oldPasswordField_->setAccessibilityId("oldPasswordField");
    wireEyeButton(*oldPasswordField_);
    panel->addSubview(oldPasswordField_);
    newPasswordField_ = ThemeFactory::passwordFieldForNewPassword(true);
    newPasswordField_->setAccessibilityId("newPasswordField");
    wireEyeButton(*newPasswordField_);
    panel->addSubview(newPasswordField_);
    changeButton_ = ThemeFactory::primaryButtonWithTitle(
        entryText(ThemeFactory::texts().changePasswordButtonTitle));
    changeButton_->setAccessibilityId("changePasswordButton");
    changeButton_->onTap([this] { changeTapped(); });
    panel->addSubview(changeButton_);

    logViewerCorner_ = std::make_shared<platform::ui::View>();
    logViewerCorner_->setBackgroundColor(platform::ui::Color::clear());
    logViewerCorner_->setUserInteractionEnabled(true);
    auto taps = std::make_shared<platform::ui::TapGestureRecognizer>(
        [this](platform::ui::GestureRecognizer&) {
            LogViewerViewController::showFromViewController(*this);
        },
        static_cast<int>(ThemeFactory::style().logViewerTapCount));
    logViewerCorner_->addGestureRecognizer(taps);
    panel->addSubview(logViewerCorner_);
}

void ChangePasswordViewController::viewDidLayoutSubviews() {
    AccountPanelViewController::viewDidLayoutSubviews();
    const UIStyleConfig& s = ThemeFactory::style();
    const platform::ui::Size panel = view()->size();
    const double width = panel.width - 2 * s.horizontalMargin;
    accountField_->setFrame({s.horizontalMargin, s.buttonHeight, width, s.fieldHeight});
    oldPasswordField_->setFrame(
        {s.horizontalMargin, accountField_->frame().maxY() + s.itemSpacing, width, s.fieldHeight});
    newPasswordField_->setFrame({s.horizontalMargin,
                                 oldPasswordField_->frame().maxY() + s.itemSpacing, width,
                                 s.fieldHeight});
    changeButton_->setFrame({s.horizontalMargin, newPasswordField_->frame().maxY() + s.itemSpacing,
                             width, s.buttonHeight});
    logViewerCorner_->setFrame({0, panel.height - s.buttonHeight, s.buttonHeight, s.buttonHeight});
}

void ChangePasswordViewController::changeTapped() {
    if (isTooShort(oldPasswordField_->text()) || isTooShort(newPasswordField_->text())) {
        showFormAlert(ThemeFactory::texts().inputTooShortMessage);
        return;
    }
    auto delegate = delegateFor(Operation::changePassword);
    if (!delegate) {
        return;
    }
    std::weak_ptr<ChangePasswordViewController> weakScreen = weakSelf(this);
    LoadingHUD::show();
    delegate->changePassword(
        oldPasswordField_->text(), newPasswordField_->text(),
        [weakScreen](const nlohmann::json& changed) {
            LoadingHUD::hide();
            auto screen = weakScreen.lock();
            if (!screen || !changed.is_boolean() || !changed.get<bool>()) {
                return;
            }
            UIManager::shared().closeWindowOfViewController(screen->navigationController());
            Toast::showBottom(entryText(ThemeFactory::texts().passwordChangedToast));
            reloadOpeningPage(screen->parameter());
        });
}

}  // namespace sdk
