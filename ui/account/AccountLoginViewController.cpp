#include "ui/account/AccountLoginViewController.h"

#include <nlohmann/json.hpp>

#include "foundation/config/ConfigEntry.h"
#include "foundation/logging/SDKLogger.h"
#include "ui/LoadingHUD.h"
#include "ui/ThemeFactory.h"
#include "ui/account/PasswordViewControllers.h"

namespace sdk {

using Operation = PanelScreenDelegate::Operation;

void AccountFormViewController::viewDidLoad() {
    AccountPanelViewController::viewDidLoad();
    const auto& panel = view();
    accountField_ = ThemeFactory::accountField();
    accountField_->setAccessibilityId("accountField");
    panel->addSubview(accountField_);
    passwordField_ = ThemeFactory::passwordFieldForNewPassword(false);
    passwordField_->setAccessibilityId("passwordField");
    eyeButton_ = wireEyeButton(*passwordField_);
    panel->addSubview(passwordField_);
    submitButton_ = ThemeFactory::primaryButtonWithTitle(submitTitle());
    submitButton_->setAccessibilityId("accountSubmitButton");
    submitButton_->onTap([this] { submitTapped(); });
    panel->addSubview(submitButton_);
}

void AccountFormViewController::viewDidLayoutSubviews() {
    AccountPanelViewController::viewDidLayoutSubviews();
    const UIStyleConfig& s = ThemeFactory::style();
    const double width = view()->size().width - 2 * s.horizontalMargin;
    accountField_->setFrame({s.horizontalMargin, s.contentTopMargin, width, s.fieldHeight});
    passwordField_->setFrame(
        {s.horizontalMargin, accountField_->frame().maxY() + s.fieldSpacing, width, s.fieldHeight});
    submitButton_->setFrame({s.horizontalMargin, passwordField_->frame().maxY() + s.fieldSpacing,
                             width, s.buttonHeight});
}

void AccountFormViewController::submitTapped() {
    const UITexts& texts = ThemeFactory::texts();
    if (isTooShort(accountField_->text())) {
        showFormAlert(texts.accountTooShortMessage);
        return;
    }
    if (isTooShort(passwordField_->text())) {
        showFormAlert(texts.inputTooShortMessage);
        return;
    }
    if (auto delegate = delegateFor(submitOperation())) {
        LoadingHUD::show();
        submit(*delegate, [](const nlohmann::json&) { LoadingHUD::hide(); });
    }
}

void AccountLoginViewController::viewDidLoad() {
    AccountFormViewController::viewDidLoad();
    const auto& panel = view();
    const UITexts& texts = ThemeFactory::texts();
    if (!ThemeFactory::isRegistrationHidden()) {
        registerButton_ = ThemeFactory::textButtonWithTitle(
            std::string(" ").append(entryText(texts.loginMethodId3)).append(" "));
        registerButton_->setAccessibilityId("registerButton");
        registerButton_->onTap(
            [this] { pushScreen(std::make_shared<AccountRegisterViewController>()); });
        panel->addSubview(registerButton_);
    }
    forgotPasswordButton_ = ThemeFactory::textButtonWithTitle(entryText(texts.resetPasswordTitle));
    forgotPasswordButton_->onTap([this] {
        auto reset = std::make_shared<ResetPasswordViewController>();
        reset->setPrefillDelegate(weakSelf(this));
        pushScreen(reset);
    });
    panel->addSubview(forgotPasswordButton_);
}

void AccountLoginViewController::viewDidLayoutSubviews() {
    AccountFormViewController::viewDidLayoutSubviews();
    const UIStyleConfig& s = ThemeFactory::style();
    const platform::ui::Rect login = submitButton().frame();
    const double top = login.maxY() + s.lineSpacing;
    if (registerButton_) {
        const double width = registerButton_->sizeThatFits({0, 0}).width;
        registerButton_->setFrame({login.x(), top, width, s.sideImageHeight});
    }
    const double width = forgotPasswordButton_->sizeThatFits({0, 0}).width;
    forgotPasswordButton_->setFrame({login.maxX() - width, top, width, s.sideImageHeight});
}

void AccountLoginViewController::prefillAccount(const std::string& account,
                                                const std::string& password) {
    accountField().setText(account);
    passwordField().setText(password);
    if (auto* eye = eyeButton()) {
        eye->setSelected(true);
    }
    passwordField().setSecureTextEntry(false);
}

std::string AccountLoginViewController::submitTitle() const {
    return entryText(ThemeFactory::texts().loginButtonTitle);
}

Operation AccountLoginViewController::submitOperation() const {
    return Operation::loginWithAccount;
}

void AccountLoginViewController::submit(PanelScreenDelegate& delegate,
                                        PanelScreenDelegate::Completion done) {
    delegate.loginWithAccount(accountField().text(), passwordField().text(), std::move(done));
}

void AccountRegisterViewController::viewDidLoad() {
    AccountFormViewController::viewDidLoad();
    agreementLabel_ = AgreementCheckLabel::agreementLabelWithCheckbox(false);
    agreementLabel_->setLinkTapHandler([screen = weakSelf(this)](AgreementCheckLabel&) {
        if (auto shown = screen.lock()) {
            shown->pushAgreementDocuments(shown->agreementLabel_, true);
        }
    });
    view()->addSubview(agreementLabel_);
}

void AccountRegisterViewController::viewDidLayoutSubviews() {
    AccountFormViewController::viewDidLayoutSubviews();
    const UIStyleConfig& s = ThemeFactory::style();
    const platform::ui::Size panel = view()->size();
    const double width = panel.width - 2 * s.panelSideMargin;
    const double height = agreementLabel_->sizeThatFits({width, 0}).height;
    agreementLabel_->setFrame(
        {s.panelSideMargin, panel.height - s.smallInset - height, width, height});
}

std::string AccountRegisterViewController::submitTitle() const {
    return entryText(ThemeFactory::texts().loginMethodId3);
}

Operation AccountRegisterViewController::submitOperation() const {
    return Operation::registerAccount;
}

void AccountRegisterViewController::submit(PanelScreenDelegate& delegate,
                                           PanelScreenDelegate::Completion done) {
    delegate.registerAccount(accountField().text(), passwordField().text(), std::move(done));
}

}  // namespace sdk
