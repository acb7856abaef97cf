#include "ui/account/AccountPanelViewController.h"

#include <nlohmann/json.hpp>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/EmptyValue.h"
#include "foundation/encoding/Utf8.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/ui/NavigationController.h"
#include "ui/AlertView.h"
#include "ui/LoadingHUD.h"
#include "ui/ScreenRouter.h"
#include "ui/ThemeFactory.h"
#include "ui/Toast.h"
#include "ui/account/AgreementCheckLabel.h"
#include "ui/account/CountdownButton.h"
#include "ui/account/PhoneNumberField.h"

namespace sdk {

void AccountPanelViewController::showFormAlert(const std::optional<std::string>& message) {
    AlertView::showWithTitle(entryText(ThemeFactory::texts().alertTitle), entryText(message),
                             AlertView::Completion());
}

std::size_t AccountPanelViewController::inputLength(const std::string& text) {
    return Utf8::utf16Length(text);
}

bool AccountPanelViewController::isTooShort(const std::string& text) {
    return static_cast<double>(inputLength(text)) < ThemeFactory::style().minInputLength;
}

platform::ui::Button* AccountPanelViewController::wireEyeButton(platform::ui::TextField& field) {
    const auto& holder = field.rightView();
    if (!holder || holder->subviews().empty()) {
        return nullptr;
    }
    auto* eye = dynamic_cast<platform::ui::Button*>(holder->subviews().front().get());
    if (!eye) {
        return nullptr;
    }
    eye->addAction(platform::ui::ControlEvent::touchUpInside,
                   [&field](platform::ui::Control& button) {
                       button.setSelected(!button.isSelected());
                       field.setSecureTextEntry(!button.isSelected());
                   });
    return eye;
}

void AccountPanelViewController::pushScreen(
    const std::shared_ptr<BasePanelViewController>& screen) {
    platform::ui::NavigationController* navigation = navigationController();
    if (!navigation) {
        return;
    }
    screen->setDelegate(delegate());
    navigation->push(screen, false);
}

namespace {

void pushSupportScreen(platform::ui::NavigationController* navigation,
                       std::shared_ptr<BasePanelViewController> screen) {
    if (!screen || !navigation) {
        SDK_LOG(LogLevels::kInfo, ThemeFactory::style().supportScreenNotShownLogText);
        return;
    }
    navigation->push(std::move(screen), false);
}

}  // namespace

void AccountPanelViewController::pushCustomerService() {
    pushSupportScreen(navigationController(),
                      ScreenRouter::supportScreen(SupportScreen::customerService, {}, delegate()));
}

void AccountPanelViewController::pushAgreementDocuments(
    const std::shared_ptr<AgreementCheckLabel>& label, bool agreeOnly) {
    std::weak_ptr<AgreementCheckLabel> weakLabel = label;
    auto answered = [weakLabel](bool agreed) {
        if (auto shown = weakLabel.lock()) {
            shown->setTicked(agreed);
        }
    };
    pushSupportScreen(
        navigationController(),
        ScreenRouter::supportScreen(SupportScreen::agreementDocuments,
                                    agreeOnly ? ScreenParameter{true} : ScreenParameter{},
                                    agreeOnly ? delegate() : std::weak_ptr<PanelScreenDelegate>{},
                                    std::move(answered)));
}

void AccountPanelViewController::wireSendCode(CountdownButton& button,
                                              const std::shared_ptr<PhoneNumberField>& phone,
                                              std::optional<std::string> codeType) {
    std::weak_ptr<AccountPanelViewController> weakScreen = weakSelf(this);
    std::weak_ptr<PhoneNumberField> weakPhone = phone;
    button.setSendCodeHandler([weakScreen, weakPhone, codeType, &button] {
        auto screen = weakScreen.lock();
        auto field = weakPhone.lock();
        if (!screen || !field) {
            return;
        }
        if (field->isEmpty()) {
            button.stopCountdown();
            showFormAlert(ThemeFactory::texts().phoneRequiredMessage);
            return;
        }
        auto delegate = screen->delegateFor(PanelScreenDelegate::Operation::sendCode);
        if (!delegate) {
            return;
        }
        // The button belongs to the screen: reach it only while the screen lives.
        std::weak_ptr<platform::ui::View> weakButton = button.shared_from_this();
        LoadingHUD::show();
        delegate->sendCode(
            entryText(codeType), field->fullPhoneNumber(), field->areaCodeString(),
            [weakButton](const nlohmann::json& sent) {
                LoadingHUD::hide();
                if (sent.is_boolean() && sent.get<bool>()) {
                    Toast::showBottom(entryText(ThemeFactory::texts().codeSentToast));
                } else if (auto shown =
                               std::static_pointer_cast<CountdownButton>(weakButton.lock())) {
                    shown->stopCountdown();
                }
            });
    });
}

bool AccountPanelViewController::hasPhoneAndCode(const PhoneNumberField& phone,
                                                 const platform::ui::TextField& code) {
    const UITexts& texts = ThemeFactory::texts();
    if (phone.isEmpty()) {
        showFormAlert(texts.phoneRequiredMessage);
        return false;
    }
    if (isEmptyText(code.text())) {
        showFormAlert(texts.codeRequiredMessage);
        return false;
    }
    return true;
}

void AccountPanelViewController::stopCountdownIfGone(CountdownButton& button) {
    if (!view()->window()) {
        button.stopCountdown();
    }
}

}  // namespace sdk
