#include "ui/account/BindPhoneViewController.h"

#include <nlohmann/json.hpp>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/EmptyValue.h"
#include "platform/ui/NavigationController.h"
#include "ui/LoadingHUD.h"
#include "ui/ThemeFactory.h"
#include "ui/Toast.h"
#include "ui/UIManager.h"

namespace sdk {

BindPhoneViewController::~BindPhoneViewController() {
    if (countdownButton_) {
        countdownButton_->stopCountdown();
    }
}

bool BindPhoneViewController::hidesCloseButton() const {
    const auto* page = std::get_if<FromWebPage>(&parameter());
    const auto* pair = page ? &page->value : std::get_if<nlohmann::json>(&parameter());
    return pair && pair->is_array() && !pair->empty() && (*pair)[0].is_boolean() &&
           (*pair)[0].get<bool>();
}

void BindPhoneViewController::viewDidLoad() {
    AccountPanelViewController::viewDidLoad();
    const auto& panel = view();
    const UITexts& texts = ThemeFactory::texts();
    if (hidesCloseButton()) {
        closeButton().setHidden(true);
    }

    hintLabel_ = ThemeFactory::labelWithText(entryText(texts.bindPhoneHint));
    hintLabel_->setNumberOfLines(0);
    panel->addSubview(hintLabel_);
    phoneField_ = PhoneNumberField::withController(shared_from_this());
    panel->addSubview(phoneField_);
    codeField_ = ThemeFactory::codeField();
    panel->addSubview(codeField_);
    countdownButton_ = std::make_shared<CountdownButton>();
    wireSendCode(*countdownButton_, phoneField_, ThemeFactory::style().smsCodeTypeBindPhone);
    panel->addSubview(countdownButton_);
    bindButton_ = ThemeFactory::primaryButtonWithTitle(entryText(texts.bindPhoneButtonTitle));
    bindButton_->onTap([this] { bindTapped(); });
    panel->addSubview(bindButton_);
}

void BindPhoneViewController::viewDidLayoutSubviews() {
    AccountPanelViewController::viewDidLayoutSubviews();
    const UIStyleConfig& s = ThemeFactory::style();
    const platform::ui::Size panel = view()->size();
    const double hintWidth = panel.width - 2 * s.navigationButtonSize;
    hintLabel_->setFrame({s.navigationButtonSize, s.navigationButtonSize, hintWidth,
                          hintLabel_->sizeThatFits({hintWidth, 0}).height});
    const double width = panel.width - 2 * s.horizontalMargin;
    phoneField_->setFrame(
        {s.horizontalMargin, hintLabel_->frame().maxY() + s.fieldSpacing, width, s.fieldHeight});
    const double codeTop = phoneField_->frame().maxY() + s.lineSpacing;
    const double buttonWidth = countdownButton_->sizeThatFits({0, 0}).width;
    const double right = phoneField_->frame().maxX();
    countdownButton_->setFrame({right - buttonWidth, codeTop, buttonWidth, s.fieldHeight});
    codeField_->setFrame({s.horizontalMargin, codeTop,
                          right - buttonWidth - s.elementGap - s.horizontalMargin, s.fieldHeight});
    bindButton_->setFrame(
        {s.horizontalMargin, codeField_->frame().maxY() + s.lineSpacing, width, s.buttonHeight});
}

void BindPhoneViewController::viewDidDisappear(bool animated) {
    AccountPanelViewController::viewDidDisappear(animated);
    stopCountdownIfGone(*countdownButton_);
}

void BindPhoneViewController::bindTapped() {
    if (!hasPhoneAndCode(*phoneField_, *codeField_)) {
        return;
    }
    auto delegate = delegateFor(PanelScreenDelegate::Operation::bindPhone);
    if (!delegate) {
        return;
    }
    std::weak_ptr<BindPhoneViewController> weakScreen = weakSelf(this);
    LoadingHUD::show();
    delegate->bindPhone(
        phoneField_->fullPhoneNumber(), codeField_->text(), phoneField_->areaCodeString(),
        [weakScreen](const nlohmann::json& bound) {
            LoadingHUD::hide();
            auto screen = weakScreen.lock();
            if (!screen || !bound.is_boolean() || !bound.get<bool>()) {
                return;
            }
            UIManager::shared().closeWindowOfViewController(screen->navigationController());
            Toast::showBottom(entryText(ThemeFactory::texts().phoneBoundToast));
            reloadOpeningPage(screen->parameter());
        });
}

}  // namespace sdk
