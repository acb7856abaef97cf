#include "ui/account/AccountCreatedViewController.h"

#include <cairo.h>

#include <nlohmann/json.hpp>

#include "foundation/config/ConfigEntry.h"
#include "foundation/device/AppInfo.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/device/PhotoLibrary.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/AlertView.h"
#include "ui/ThemeFactory.h"
#include "ui/Toast.h"
#include "ui/UIManager.h"

namespace sdk {

using platform::ui::Rect;

std::string AccountCreatedViewController::parameterText(
    const std::optional<std::string>& key) const {
    const auto* values = std::get_if<nlohmann::json>(&parameter());
    if (!values || !values->is_object() || !key) {
        return {};
    }
    const auto found = values->find(*key);
    return found != values->end() && found->is_string() ? found->get<std::string>() : "";
}

std::shared_ptr<platform::ui::TextField> AccountCreatedViewController::valueField(
    const std::string& value, const std::optional<std::string>& caption) {
    const UIStyleConfig& s = ThemeFactory::style();
    auto field = ThemeFactory::accountField();
    field->setText(value);
    field->setEnabled(false);
    auto label = std::make_shared<platform::ui::Label>();
    label->setText(entryText(caption));
    label->setTextColor(platform::ui::Color::systemRed());
    label->setFont(platform::ui::Font::system(14));
    // At least the configured width, and never cutting the caption short.
    const double width =
        std::max(s.buttonHeight, label->sizeThatFits({0, 0}).width + s.itemSpacing);
    label->setFrame({0, 0, width, s.fieldHeight});
    field->setLeftView(label, platform::ui::ViewMode::always);
    return field;
}

void AccountCreatedViewController::viewDidLoad() {
    AccountPanelViewController::viewDidLoad();
    const auto& panel = view();
    const UITexts& texts = ThemeFactory::texts();
    const UIStyleConfig& s = ThemeFactory::style();
    closeButton().setHidden(true);

    if (const auto iconPath = AppInfo::appIconPath()) {
        if (auto icon = platform::ui::Image::fromFile(iconPath->string())) {
            appIcon_ = std::make_shared<platform::ui::ImageView>();
            appIcon_->setImage(icon);
            appIcon_->setHidden(true);
            panel->addSubview(appIcon_);
        }
    }
    logo_ = ThemeFactory::logoView();
    logo_->setHidden(true);
    panel->addSubview(logo_);
    hintLabel_ = ThemeFactory::labelWithText(entryText(texts.createdAccountHint));
    hintLabel_->setNumberOfLines(0);
    panel->addSubview(hintLabel_);
    accountField_ = valueField(parameterText(s.createdAccountKey), texts.createdAccountLabel);
    panel->addSubview(accountField_);
    passwordField_ = valueField(parameterText(s.createdPasswordKey), texts.createdPasswordLabel);
    panel->addSubview(passwordField_);
    saveButton_ = ThemeFactory::primaryButtonWithTitle(entryText(texts.saveScreenshotButtonTitle));
    saveButton_->onTap([this] { saveTapped(); });
    panel->addSubview(saveButton_);
    continueButton_ = ThemeFactory::textButtonWithTitle(entryText(texts.continueButtonTitle));
    continueButton_->setAccessibilityId("continueButton");
    continueButton_->setContentEdgeInsets({});
    continueButton_->onTap(
        [this] { UIManager::shared().closeWindowOfViewController(navigationController()); });
    panel->addSubview(continueButton_);
}

void AccountCreatedViewController::viewDidLayoutSubviews() {
    AccountPanelViewController::viewDidLayoutSubviews();
    const UIStyleConfig& s = ThemeFactory::style();
    const platform::ui::Size panel = view()->size();
    const Rect back = backButton().frame();
    const Rect close = closeButton().frame();
    double logoLeft = back.maxX() + s.itemSpacing;
    double logoTop = s.elementGap;
    if (appIcon_) {
        appIcon_->setFrame({back.maxX(), s.elementGap, s.buttonHeight, s.buttonHeight});
        logoLeft = appIcon_->frame().maxX() + s.itemSpacing;
        logoTop = appIcon_->frame().midY() - s.buttonHeight / 2;
    }
    logo_->setFrame({logoLeft, logoTop, std::max(0.0, close.x() - logoLeft), s.buttonHeight});
    const double hintWidth = panel.width - 2 * s.navigationButtonSize;
    hintLabel_->setFrame({s.navigationButtonSize, s.logoTopOffset, hintWidth,
                          hintLabel_->sizeThatFits({hintWidth, 0}).height});
    const double width = panel.width - 2 * s.horizontalMargin;
    const double accountTop = pictureLayout_ ? logo_->frame().maxY() + s.fieldSpacing
                                             : hintLabel_->frame().maxY() + s.fieldSpacing;
    accountField_->setFrame({s.horizontalMargin, accountTop, width, s.fieldHeight});
    passwordField_->setFrame(
        {s.horizontalMargin, accountField_->frame().maxY() + s.fieldSpacing, width, s.fieldHeight});
    saveButton_->setFrame({s.horizontalMargin, passwordField_->frame().maxY() + s.fieldSpacing,
                           width, s.buttonHeight});
    const platform::ui::Size fits = continueButton_->sizeThatFits({0, 0});
    continueButton_->setFrame({(panel.width - fits.width) / 2,
                               saveButton_->frame().maxY() + s.labelSpacing, fits.width,
                               fits.height});
}

std::optional<std::string> AccountCreatedViewController::picturePng() const {
    const std::shared_ptr<platform::ui::View>& shown = viewIfLoaded();
    if (!shown) {
        return std::nullopt;
    }
    const Rect frame = shown->frame();
    const platform::ui::Size size{
        frame.width(), std::max(1.0, frame.height() - ThemeFactory::style().bottomInset)};
    auto picture = platform::ui::Image::drawn(size, platform::ui::Screen::shared().scale(),
                                              [shown, frame](cairo_t* cr) {
                                                  cairo_translate(cr, -frame.x(), -frame.y());
                                                  shown->render(cr);
                                              });
    return picture ? picture->pngBytes() : std::nullopt;
}

void AccountCreatedViewController::saveTapped() {
    const UIStyleConfig& s = ThemeFactory::style();
    pictureLayout_ = true;
    saveButton_->setHidden(true);
    hintLabel_->setHidden(true);
    continueButton_->setHidden(true);
    logo_->setHidden(false);
    if (appIcon_) {
        appIcon_->setHidden(false);
    }
    const auto& shown = view();
    if (platform::ui::View* holder = shown->superview()) {
        const Rect area = holder->bounds();
        const double height = s.panelHeight - s.panelSideMargin;
        shown->setFrame(
            {area.midX() - s.panelWidth / 2, area.midY() - height / 2, s.panelWidth, height});
    }
    shown->setNeedsLayout();
    shown->layoutIfNeeded();

    if (!platform::PhotoLibrary::usageDescription()) {
        SDK_LOG(LogLevels::kInfo, ThemeFactory::style().accountPictureNoUsageTextLogText);
        saveFailed();
        return;
    }
    std::optional<std::string> png = picturePng();
    if (!png) {
        saveFailed();
        return;
    }
    std::weak_ptr<AccountCreatedViewController> weakScreen = weakSelf(this);
    platform::PhotoLibrary::shared().savePng(
        std::move(*png), [weakScreen](const platform::PhotoLibrary::SaveResult& result) {
            auto screen = weakScreen.lock();
            if (!screen) {
                return;
            }
            if (result.error) {
                SDK_LOG(LogLevels::kInfo, ThemeFactory::style().accountPictureNotSavedLogText,
                        result.error->message);
                screen->saveFailed();
                return;
            }
            UIManager::shared().closeWindowOfViewController(screen->navigationController());
            Toast::showTop(entryText(ThemeFactory::texts().screenshotSavedToast));
        });
}

void AccountCreatedViewController::saveFailed() {
    closeButton().setHidden(false);
    AlertView::showWithTitle("", entryText(ThemeFactory::texts().screenshotFailedMessage),
                             AlertView::Completion());
}

}  // namespace sdk
