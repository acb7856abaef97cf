#include "ui/ThemeFactory.h"

#include <algorithm>
#include <map>
#include <regex>

#include "foundation/config/BundleResourceLoader.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/EmptyValue.h"
#include "foundation/config/FeatureSwitches.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/device/AppInfo.h"
#include "platform/ui/ImageView.h"
#include "ui/ColorUtilities.h"
#include "ui/ImageUtilities.h"

namespace sdk {

using platform::ui::Button;
using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Label;
using platform::ui::Rect;
using platform::ui::Size;
using platform::ui::TextField;
using platform::ui::View;

namespace {

std::shared_ptr<const ThemeDataSource>& installedSource() {
    static std::shared_ptr<const ThemeDataSource> source;
    return source;
}

const std::map<std::string, std::string>& loginMethodIconTable() {
    static const std::map<std::string, std::string> table = [] {
        const UIStyleConfig& s = ThemeFactory::style();
        const std::pair<const std::optional<std::string>*, const std::optional<std::string>*>
            pairs[] = {
                {&s.loginMethodId1, &s.loginMethodIcon1},
                {&s.phoneKey, &s.loginMethodIcon2},
                {&s.loginMethodId3, &s.loginMethodIcon3},
                {&s.loginMethodId4, &s.loginMethodIcon4},
                {&s.loginMethodId5, &s.loginMethodIcon5},
                {&s.channelLoginMethodId, &s.loginMethodIcon1},
            };
        std::map<std::string, std::string> built;
        for (const auto& [id, icon] : pairs) {
            if (*id && *icon) {
                built.emplace(**id, **icon);
            }
        }
        return built;
    }();
    return table;
}

const FeatureSwitches& switches() {
    return SDKConfig::shared().featureSwitches();
}

std::shared_ptr<View> spacer(Size size) {
    return std::make_shared<View>(Rect{{}, size});
}

}  // namespace

const UITexts& ThemeFactory::texts() {
    static const UITexts model = BundleResourceLoader::shared().localizedModel<UITexts>();
    return model;
}

const UIStyleConfig& ThemeFactory::style() {
    return BundleResourceLoader::shared().uiStyleConfig();
}

void ThemeFactory::setDataSource(std::shared_ptr<const ThemeDataSource> source) {
    installedSource() = std::move(source);
}

const ThemeDataSource& ThemeFactory::dataSource() {
    static const ThemeDataSource defaults;
    const auto& source = installedSource();
    return source ? *source : defaults;
}

Color ThemeFactory::themeColor(std::optional<std::string> ThemeColors::*serverEntry,
                               const std::optional<std::string>& styleEntry, Color fallback) {
    // A server colour that is empty or does not parse must not blank the screens: the
    // configured colour stands in for it.
    const std::optional<ThemeColors>& server = switches().themeColors;
    if (server) {
        if (auto color = ColorUtilities::colorWithStrictHexString((*server).*serverEntry)) {
            return *color;
        }
    }
    return ColorUtilities::colorWithHexString(styleEntry).value_or(fallback);
}

Color ThemeFactory::mainColor() {
    return themeColor(&ThemeColors::mainColorHex, style().mainColorHex, Color::black());
}

Color ThemeFactory::navigationButtonColor() {
    return themeColor(&ThemeColors::navigationButtonColorHex, style().navigationButtonColorHex,
                      Color::darkGray());
}

Color ThemeFactory::panelBackgroundColor() {
    return themeColor(&ThemeColors::panelBackgroundColorHex, style().panelBackgroundColorHex,
                      Color::white());
}

std::shared_ptr<Label> ThemeFactory::labelWithText(const std::string& text) {
    auto label = std::make_shared<Label>();
    label->setText(text);
    label->setTextColor(mainColor());
    label->setFont(Font::system(13));
    return label;
}

std::shared_ptr<Button> ThemeFactory::textButtonWithTitle(const std::string& title) {
    auto button = std::make_shared<Button>();
    button->setTitle(title);
    button->setTitleColor(mainColor());
    button->setTitleColor(Color::lightGray(), platform::ui::stateHighlighted);
    button->setTitleFont(Font::system(13));
    return button;
}

std::shared_ptr<Button> ThemeFactory::primaryButtonWithTitle(const std::string& title) {
    auto button = std::make_shared<Button>();
    button->setTitle(title);
    button->setBackgroundImage(ImageUtilities::imageWithColor(mainColor()));
    button->setBackgroundImage(ImageUtilities::imageWithColor(Color::lightGray().withAlpha(0.5)),
                               platform::ui::stateHighlighted);
    button->setTitleFont(Font::system(16));
    button->setCornerRadius(2.0);
    button->setClipsToBounds(true);
    return button;
}

std::shared_ptr<TextField> ThemeFactory::textFieldWithPlaceholder(const std::string& placeholder,
                                                                  bool secure) {
    auto field = std::make_shared<TextField>();
    field->setSecureTextEntry(secure);
    field->setClearButtonMode(platform::ui::ViewMode::whileEditing);
    field->setFont(Font::system(15));
    field->setBorder(0.6, mainColor());
    field->setCornerRadius(2.0);
    field->setBackgroundColor(Color::white());
    field->setTextColor(Color::darkGray());
    platform::ui::TextAttributes placeholderLook;
    placeholderLook.color = Color::lightGray();
    field->setAttributedPlaceholder(platform::ui::AttributedString(placeholder, placeholderLook));
    field->setLeftView(spacer({10, style().fieldHeight}), platform::ui::ViewMode::always);
    field->setRightView(nullptr, platform::ui::ViewMode::always);
    return field;
}

std::shared_ptr<TextField> ThemeFactory::accountField() {
    return textFieldWithPlaceholder(entryText(texts().accountPlaceholder), false);
}

std::shared_ptr<TextField> ThemeFactory::phoneField() {
    auto field = textFieldWithPlaceholder(entryText(texts().phonePlaceholder), false);
    field->setKeyboardType(platform::ui::KeyboardType::numberPad);
    return field;
}

std::shared_ptr<TextField> ThemeFactory::codeField() {
    auto field = textFieldWithPlaceholder(entryText(texts().codePlaceholder), false);
    field->setTextContentType("oneTimeCode");
    return field;
}

std::shared_ptr<TextField> ThemeFactory::passwordFieldForNewPassword(bool newPassword) {
    auto field = textFieldWithPlaceholder(
        entryText(newPassword ? texts().newPasswordPlaceholder : texts().passwordPlaceholder),
        true);
    const double side = style().fieldHeight;
    auto holder = spacer({side, side});
    auto eye = std::make_shared<Button>(Rect{0, 0, side, side});
    eye->setImage(ImageUtilities::sdkImageNamed(style().passwordHiddenIconName));
    eye->setImage(ImageUtilities::sdkImageNamed(style().passwordShownIconName),
                  platform::ui::stateSelected);
    const double inset = (side - 24) * 0.5;
    eye->setImageEdgeInsets({inset, inset, inset, inset});
    eye->setImageContentMode(platform::ui::ContentMode::aspectFit);
    holder->addSubview(eye);
    field->setRightView(holder, platform::ui::ViewMode::always);
    return field;
}

std::shared_ptr<View> ThemeFactory::logoView() {
    const std::optional<std::string>& url = switches().logoURL;
    if (isNotEmptyText(url)) {
        auto image = std::make_shared<platform::ui::ImageView>();
        image->setContentMode(platform::ui::ContentMode::aspectFit);
        std::weak_ptr<platform::ui::ImageView> weakImage = image;
        dataSource().loadImage(*url, [weakImage](std::shared_ptr<const platform::ui::Image> got) {
            if (auto shown = weakImage.lock(); shown && got) {
                shown->setImage(std::move(got));
            }
        });
        return image;
    }
    auto label = std::make_shared<Label>();
    label->setText(AppInfo::appDisplayName());
    label->setTextColor(mainColor());
    label->setFont(Font::system(30));
    label->setTextAlignment(platform::ui::TextAlignment::center);
    return label;
}

std::vector<std::shared_ptr<View>> ThemeFactory::loginMethodButtons(ButtonAction action) {
    std::vector<std::shared_ptr<View>> views;
    for (const LoginMethod& method : switches().loginMethods()) {
        const std::string id = entryText(method.name);
        const std::optional<std::string> icon =
            isEmptyText(method.icon) ? iconForLoginMethod(id) : method.icon;

        auto container = std::make_shared<View>();
        container->setBackgroundColor(Color::clear());
        auto button = std::make_shared<Button>();
        button->setClipsToBounds(true);
        button->setAccessibilityId(id);
        button->setImageContentMode(platform::ui::ContentMode::aspectFill);
        button->setContentHorizontalAlignment(platform::ui::ContentAlignment::fill);
        button->setContentVerticalAlignment(platform::ui::ContentAlignment::fill);
        if (action) {
            button->addAction(platform::ui::ControlEvent::touchUpInside,
                              [action](platform::ui::Control& control) {
                                  action(static_cast<Button&>(control));
                              });
        }
        if (icon && isURLString(*icon)) {
            std::weak_ptr<Button> weakButton = button;
            dataSource().loadImage(*icon,
                                   [weakButton](std::shared_ptr<const platform::ui::Image> got) {
                                       if (auto shown = weakButton.lock(); shown && got) {
                                           shown->setImage(std::move(got));
                                       }
                                   });
        } else if (auto image = ImageUtilities::sdkImageNamed(icon)) {
            button->setImage(image->withTemplateRendering());
            button->setTintColor(mainColor());
        }
        container->addSubview(button);

        auto label = labelWithText(entryText(method.titleText));
        if (auto color = ColorUtilities::colorWithHexString(method.colorValue)) {
            label->setTextColor(*color);
        }
        label->setTextAlignment(platform::ui::TextAlignment::center);
        label->setFont(Font::system(12));
        label->setNumberOfLines(0);
        container->addSubview(label);

        std::weak_ptr<Button> weakButton = button;
        std::weak_ptr<Label> weakLabel = label;
        container->setLayoutHandler([weakButton, weakLabel](View& holder) {
            const Size size = holder.size();
            if (auto b = weakButton.lock()) {
                b->setFrame({{}, size});
            }
            if (auto l = weakLabel.lock()) {
                const Size fits = l->sizeThatFits({size.width, 0});
                l->setFrame({0, size.height + 8, size.width, fits.height});
            }
        });
        views.push_back(std::move(container));
    }
    return views;
}

void ThemeFactory::addLeftPaddingToField(TextField& field, Size size) {
    field.setLeftView(spacer(size), platform::ui::ViewMode::always);
}

void ThemeFactory::addRightPaddingToField(TextField& field, Size size) {
    field.setRightView(spacer(size), platform::ui::ViewMode::always);
}

std::optional<std::string> ThemeFactory::currentAccountName() {
    return dataSource().currentAccountName();
}

std::optional<std::string> ThemeFactory::currentToken() {
    return dataSource().currentToken();
}

std::vector<nlohmann::json> ThemeFactory::savedAccountRows() {
    std::vector<SavedAccountSummary> accounts = dataSource().savedAccounts();
    std::ranges::sort(accounts, std::ranges::greater{}, &SavedAccountSummary::lastLoginTime);
    const UIStyleConfig& s = style();
    std::vector<nlohmann::json> rows;
    for (const SavedAccountSummary& account : accounts) {
        const std::optional<std::string>* icon = &s.loginMethodIcon1;
        switch (account.loginType) {
            case 1:
            case 2:
                icon = &s.loginMethodIcon3;
                break;
            case 3:
                icon = &s.loginMethodIcon2;
                break;
            case 8:
                icon = &s.loginMethodIcon5;
                break;
            case 9:
                icon = &s.loginMethodIcon4;
                break;
            default:
                break;
        }
        rows.push_back(nlohmann::json::array(
            {entryText(account.accountName), entryText(*icon), account.lastLoginTime}));
    }
    return rows;
}

Size ThemeFactory::panelSize() {
    return {style().panelWidth, style().panelHeight};
}

bool ThemeFactory::hidesCloseButton() {
    return SDKConfig::shared().hidesCloseButton();
}

bool ThemeFactory::isRegistrationHidden() {
    return switches().hidesRegistration;
}

double ThemeFactory::fullScreenWebPanelLength() {
    const std::optional<LinkItem>& link = switches().webPortalLink;
    return link && link->number != 0 ? link->number : style().fullScreenWebDefaultWidth;
}

std::optional<std::string> ThemeFactory::fullScreenWebBackgroundHex() {
    const std::optional<LinkItem>& link = switches().webPortalLink;
    return link ? link->title : std::nullopt;
}

std::optional<std::string> ThemeFactory::floatingBallIconURL() {
    const std::optional<FloatingBallSettings>& ball = switches().floatingBall;
    return ball ? ball->icon : std::nullopt;
}

std::optional<std::string> ThemeFactory::firstDocumentURL() {
    const std::optional<ContactInfo>& contact = switches().contactInfo;
    return contact ? contact->firstDocumentURL : std::nullopt;
}

std::optional<std::string> ThemeFactory::secondDocumentURL() {
    const std::optional<ContactInfo>& contact = switches().contactInfo;
    return contact ? contact->secondDocumentURL : std::nullopt;
}

bool ThemeFactory::isURLString(const std::string& text) {
    // The A-z range also admits the six characters between "Z" and "a", as the pattern always has.
    static const std::regex pattern("[a-zA-z]+://[^\\s]*");
    return std::regex_match(text, pattern);
}

std::optional<std::string> ThemeFactory::iconForLoginMethod(const std::string& methodId) {
    const auto& table = loginMethodIconTable();
    const auto found = table.find(methodId);
    return found == table.end() ? std::nullopt : std::optional<std::string>(found->second);
}

}  // namespace sdk
