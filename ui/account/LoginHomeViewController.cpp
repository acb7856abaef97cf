#include "ui/account/LoginHomeViewController.h"

#include <map>

#include <nlohmann/json.hpp>

#include "foundation/config/ConfigEntry.h"
#include "foundation/logging/SDKLogger.h"
#include "ui/AlertView.h"
#include "ui/LoadingHUD.h"
#include "ui/ThemeFactory.h"
#include "ui/account/AccountLoginViewController.h"
#include "ui/account/PhoneLoginViewController.h"

namespace sdk {

using Operation = PanelScreenDelegate::Operation;

namespace {

using Handler = void (LoginHomeViewController::*)();

const std::map<std::string, Handler>& handlersByName() {
    static const std::map<std::string, Handler> handlers = {
        {"guestLoginTapped", &LoginHomeViewController::guestLoginTapped},
        {"phoneLoginTapped", &LoginHomeViewController::phoneLoginTapped},
        {"accountLoginTapped", &LoginHomeViewController::accountLoginTapped},
        {"vkLoginTapped", &LoginHomeViewController::vkLoginTapped},
        {"facebookLoginTapped", &LoginHomeViewController::facebookLoginTapped},
        {"reservedLoginTapped", &LoginHomeViewController::reservedLoginTapped},
    };
    return handlers;
}

// Method id -> handler name, read afresh from the style table.
std::map<std::string, std::string> methodTable() {
    const UIStyleConfig& s = ThemeFactory::style();
    const std::pair<const std::optional<std::string>*, const std::optional<std::string>*> pairs[] =
        {
            {&s.loginMethodId1, &s.loginMethodAction1},
            {&s.phoneKey, &s.loginMethodAction2},
            {&s.loginMethodId3, &s.loginMethodAction3},
            {&s.loginMethodId4, &s.loginMethodAction4},
            {&s.loginMethodId5, &s.loginMethodAction5},
            {&s.channelLoginMethodId, &s.channelLoginAction},
        };
    std::map<std::string, std::string> table;
    for (const auto& [id, action] : pairs) {
        if (*id && *action) {
            table.emplace(**id, **action);
        }
    }
    return table;
}

}  // namespace

void LoginHomeViewController::viewDidLoad() {
    AccountPanelViewController::viewDidLoad();
    const auto& panel = view();
    const UITexts& texts = ThemeFactory::texts();

    logo_ = ThemeFactory::logoView();
    panel->addSubview(logo_);

    loginMethodViews_ = ThemeFactory::loginMethodButtons(
        [this](platform::ui::Button& sender) { loginMethodTapped(sender); });
    methodRow_ = std::make_shared<platform::ui::StackView>(platform::ui::StackAxis::horizontal);
    methodRow_->setAlignment(platform::ui::StackAlignment::center);
    methodRow_->setDistribution(platform::ui::StackDistribution::equalSpacing);
    for (const auto& method : loginMethodViews_) {
        methodRow_->addArrangedSubview(method);
    }
    panel->addSubview(methodRow_);

    customerServiceButton_ =
        ThemeFactory::textButtonWithTitle(entryText(texts.customerServiceTitle));
    customerServiceButton_->onTap([this] { customerServiceTapped(); });
    panel->addSubview(customerServiceButton_);

    agreementLabel_ = AgreementCheckLabel::defaultAgreementLabel();
    agreementLabel_->setLinkTapHandler([this](AgreementCheckLabel&) { showAgreementDocuments(); });
    panel->addSubview(agreementLabel_);
}

void LoginHomeViewController::viewDidLayoutSubviews() {
    AccountPanelViewController::viewDidLayoutSubviews();
    const UIStyleConfig& s = ThemeFactory::style();
    const platform::ui::Size panel = view()->size();
    const platform::ui::Rect back = backButton().frame();
    const platform::ui::Rect close = closeButton().frame();
    logo_->setFrame({back.maxX(), s.elementGap, close.x() - back.maxX(), s.logoHeight});

    const double available = ThemeFactory::panelSize().width - s.panelSideMargin;
    const auto n = static_cast<double>(loginMethodViews_.size());
    const double share = n > 0 ? available / n : available;
    const double side = std::min(share, s.loginMethodButtonSize);
    const double spacing =
        share > s.loginMethodButtonSize && n > 1 ? (available - n * side) / (n - 1) * 0.5 : 0;
    methodRow_->setSpacing(spacing);
    for (const auto& method : loginMethodViews_) {
        method->setFrame({0, 0, side, side});
    }
    const double rowWidth =
        share < s.loginMethodButtonSize ? available : n * side + std::max(0.0, n - 1) * spacing;
    methodRow_->setFrame(
        {(panel.width - rowWidth) / 2, logo_->frame().maxY() + s.elementGap, rowWidth, side});

    const platform::ui::Size serviceFits = customerServiceButton_->sizeThatFits({0, 0});
    customerServiceButton_->setFrame(
        {(panel.width - serviceFits.width) / 2, panel.height - 8 - 16, serviceFits.width, 16});
    const double labelWidth = panel.width - 2 * s.panelSideMargin;
    const double labelHeight = agreementLabel_->sizeThatFits({labelWidth, 0}).height;
    agreementLabel_->setFrame({s.panelSideMargin,
                               customerServiceButton_->frame().y() - 8 - labelHeight, labelWidth,
                               labelHeight});
}

void LoginHomeViewController::loginMethodTapped(platform::ui::Button& sender) {
    const UITexts& texts = ThemeFactory::texts();
    if (!agreementLabel_->ticked()) {
        std::weak_ptr<AgreementCheckLabel> weakLabel = agreementLabel_;
        AlertView::showWithTitle(
            entryText(texts.alertTitle),
            entryText(texts.agreementAlertMessagePrefix) + entryText(texts.agreementLinkText),
            {entryText(texts.agreementButtonTitle1), entryText(texts.agreementButtonTitle2)},
            [weakLabel](int index) {
                if (auto label = weakLabel.lock(); label && index == 0) {
                    label->setTicked(true);
                }
            });
        return;
    }
    const auto table = methodTable();
    const auto name = table.find(sender.accessibilityId());
    if (name == table.end()) {
        SDK_LOG(LogLevels::kDebug, ThemeFactory::style().loginMethodUnknownLogText,
                sender.accessibilityId());
        return;
    }
    const auto handler = handlersByName().find(name->second);
    if (handler == handlersByName().end()) {
        SDK_LOG(LogLevels::kDebug, ThemeFactory::style().loginMethodHandlerMissingLogText,
                sender.accessibilityId(), name->second);
        return;
    }
    (this->*handler->second)();
}

void LoginHomeViewController::guestLoginTapped() {
    if (auto delegate = delegateFor(Operation::guestLogin)) {
        LoadingHUD::show();
        delegate->guestLogin([](const nlohmann::json&) { LoadingHUD::hide(); });
    }
}

void LoginHomeViewController::phoneLoginTapped() {
    pushScreen(std::make_shared<PhoneLoginViewController>());
}

void LoginHomeViewController::accountLoginTapped() {
    pushScreen(std::make_shared<AccountLoginViewController>());
}

void LoginHomeViewController::vkLoginTapped() {
    if (auto delegate = delegateFor(Operation::vkLogin)) {
        std::shared_ptr<platform::ui::View> host = view();
        LoadingHUD::showInView(host);
        delegate->vkLogin([host](const nlohmann::json&) { LoadingHUD::hideInView(host); });
    }
}

void LoginHomeViewController::facebookLoginTapped() {
    if (auto delegate = delegateFor(Operation::facebookLogin)) {
        LoadingHUD::show();
        delegate->facebookLogin([](const nlohmann::json&) { LoadingHUD::hide(); });
    }
}

void LoginHomeViewController::reservedLoginTapped() {
    if (auto delegate = delegateFor(Operation::reservedLogin)) {
        delegate->reservedLogin({});
    }
}

void LoginHomeViewController::customerServiceTapped() {
    pushCustomerService();
}

void LoginHomeViewController::showAgreementDocuments() {
    pushAgreementDocuments(agreementLabel_, false);
}

}  // namespace sdk
