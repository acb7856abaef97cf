/*
 * Builds the contact page and answers its taps. The views are created on load with texts, colours
 * and sizes from the theme, and are placed in a column each time the page is about to appear. Taps
 * on the rows go through openContact, which either hands a formatted address to the delegate or
 * shows a toast. The two corner areas lead to the log viewer and to a page of gathered SDK data,
 * which showSDKInformation assembles as one JSON object.
 */
#include "ui/web/CustomerServiceViewController.h"

#include <nlohmann/json.hpp>

#include "core/interfaces/WebBridgeHost.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/ConfigFormat.h"
#include "foundation/config/EmptyValue.h"
#include "foundation/config/ModelMapping.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/device/CommonParameters.h"
#include "platform/runtime/Bundle.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "ui/ColorUtilities.h"
#include "ui/LogViewerViewController.h"
#include "ui/ThemeFactory.h"
#include "ui/Toast.h"
#include "ui/web/JSONBrowserViewController.h"

namespace sdk {
namespace {

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::FontWeight;

// A missing colour string and one that does not parse both give the fallback.
Color hexColor(const std::optional<std::string>& hex, Color fallback) {
    const auto color = hex ? ColorUtilities::colorWithHexString(*hex) : std::nullopt;
    return color.value_or(fallback);
}

// Reads the shared configuration on each call, so callers see the contact settings of that moment.
const std::optional<ContactInfo>& contact() {
    return SDKConfig::shared().featureSwitches().contactInfo;
}

// The pointer to member picks the field, so one helper serves both contacts and the address.
// Without contact settings each of them reads as missing.
std::optional<std::string> contactValue(std::optional<std::string> ContactInfo::*field) {
    return contact() ? (*contact()).*field : std::nullopt;
}

// Empty when no host is installed or its parameters do not map to the model; the version label is
// then formatted with an empty version.
std::string sdkVersion() {
    const auto host = WebBridgeHost::installed();
    const auto parameters =
        host ? modelFromJson<CommonParameters>(host->commonParameters()) : std::nullopt;
    return parameters ? entryText(parameters->sdkVersion) : "";
}

}  // namespace

void CustomerServiceViewController::viewDidLoad() {
    BasePanelViewController::viewDidLoad();
    const UIStyleConfig& style = ThemeFactory::style();
    const UITexts& texts = ThemeFactory::texts();
    view()->setBackgroundColor(hexColor(style.contactPageBackgroundColorHex, Color::white()));

    titleLabel_ = ThemeFactory::labelWithText(entryText(texts.customerServiceTitle));
    // The small inset doubles as the title's font size here and as a corner radius for the rows
    // and the button, so changing it in the theme affects them all.
    titleLabel_->setFont(Font::boldSystem(style.smallInset));
    titleLabel_->setTextColor(hexColor(style.contactTitleColorHex, Color::black()));
    view()->addSubview(titleLabel_);

    row1_ = contactRow(texts.contactRow1Title, contactValue(&ContactInfo::contact1));
    row1_->setAccessibilityId(kRow1Id);
    // The value is looked up again at the tap, so the tap follows the current contact settings
    // while the subtitle keeps the text it got on load.
    row1_->onTap([this] {
        openContact(ThemeFactory::style().contactURLFormat1, contactValue(&ContactInfo::contact1),
                    ThemeFactory::texts().contactRow1MissingToast);
    });
    row2_ = contactRow(texts.contactRow2Title, contactValue(&ContactInfo::contact2));
    row2_->setAccessibilityId(kRow2Id);
    row2_->onTap([this] {
        openContact(ThemeFactory::style().contactURLFormat2, contactValue(&ContactInfo::contact2),
                    ThemeFactory::texts().contactRow2MissingToast);
    });
    row3_ = ThemeFactory::primaryButtonWithTitle(entryText(texts.contactRow3Title));
    row3_->setAccessibilityId(kRow3Id);
    row3_->setCornerRadius(style.smallInset);
    // The content inset sets this font size, the top of the column and the subtitle's right gap,
    // so these change together.
    row3_->setTitleFont(Font::system(style.contentInset, FontWeight::medium));
    row3_->onTap([this] {
        // The format is a bare placeholder, so the configured address is opened as it stands.
        openContact(std::string("%@"), contactValue(&ContactInfo::url),
                    ThemeFactory::texts().contactRow3MissingToast);
    });
    view()->addSubview(row1_);
    view()->addSubview(row2_);
    view()->addSubview(row3_);

    version_ = ThemeFactory::labelWithText(
        ConfigFormat::format(entryText(style.sdkVersionLabelFormat), {sdkVersion()}));
    version_->setFont(Font::system(style.fieldSpacing, FontWeight::light));
    version_->setTextColor(hexColor(style.contactSubtitleColorHex, Color::gray(0.5)));
    view()->addSubview(version_);

    // Made after the other views, so these clear areas lie above whatever they overlap and receive
    // the taps there.
    infoArea_ = tapArea(kInfoAreaId, [this] { showSDKInformation(); });
    logArea_ =
        tapArea(kLogAreaId, [this] { LogViewerViewController::showFromViewController(*this); });
}

// Frames are set here and not on load, so they follow the bounds the view has at each appearance.
void CustomerServiceViewController::viewWillAppear(bool animated) {
    BasePanelViewController::viewWillAppear(animated);
    const UIStyleConfig& style = ThemeFactory::style();
    const platform::ui::Rect bounds = view()->bounds();
    const double width = bounds.width() - 2 * style.horizontalMargin;
    double y = style.contentInset;
    titleLabel_->setFrame({style.horizontalMargin, y, width, style.contactRowHeight});
    // With a content inset of 16, rows 44 high and a line spacing of 8, the title lies at 16, the
    // rows at 68, 120 and 172, and the version label at 224 with half a row's height.
    y += style.contactRowHeight + style.lineSpacing;
    for (const auto& row : {row1_, row2_, row3_}) {
        row->setFrame({style.horizontalMargin, y, width, style.contactRowHeight});
        y += style.contactRowHeight + style.lineSpacing;
    }
    version_->setFrame({style.horizontalMargin, y, width, style.contactRowHeight / 2});
    // The button height serves as the side of both squares: with a side of 50 in a view of 400 by
    // 800, the information area starts at (350, 750) and the log area at (0, 750).
    const double side = style.buttonHeight;
    infoArea_->setFrame({bounds.width() - side, bounds.height() - side, side, side});
    logArea_->setFrame({0, bounds.height() - side, side, side});
}

// The title belongs to the button itself, while the value is a right-aligned label laid over the
// same area. The caller adds the row to the page and sets its tap action.
std::shared_ptr<platform::ui::Button> CustomerServiceViewController::contactRow(
    const std::optional<std::string>& title, const std::optional<std::string>& value) {
    const UIStyleConfig& style = ThemeFactory::style();
    // A provisional width: the row and its subtitle stretch to the screen's at layout.
    const double width = 300;
    auto row = std::make_shared<platform::ui::Button>(
        platform::ui::Rect{0, 0, width, style.contactRowHeight});
    row->setBackgroundColor(Color::white());
    row->setCornerRadius(style.smallInset);
    row->setTitle(entryText(title));
    row->setTitleFont(Font::system(style.titleFontSize, FontWeight::medium));
    row->setTitleColor(hexColor(style.contactTitleColorHex, Color::black()));
    auto subtitle = ThemeFactory::labelWithText(entryText(value));
    subtitle->setFont(Font::system(style.titleFontSize));
    subtitle->setTextColor(hexColor(style.contactSubtitleColorHex, Color::gray(0.5)));
    subtitle->setTextAlignment(platform::ui::TextAlignment::right);
    // The frame leaves the content inset free on the right: with an inset of 16 the label is 284
    // wide in the 300 wide row, and the two masks keep that gap as the row grows.
    subtitle->setFrame({0, 0, width - style.contentInset, style.contactRowHeight});
    subtitle->setAutoresizingMask(platform::ui::flexibleSize);
    row->addSubview(subtitle);
    row->setAutoresizingMask(platform::ui::flexibleWidth);
    return row;
}

void CustomerServiceViewController::openContact(const std::optional<std::string>& format,
                                                const std::optional<std::string>& value,
                                                const std::optional<std::string>& missingToast) {
    // A missing value and an empty one are treated alike: the toast explains, and the delegate is
    // not asked.
    if (!value || value->empty()) {
        Toast::showTop(entryText(missingToast));
        return;
    }
    // Without a delegate for this operation the tap has no effect.
    if (auto delegate = delegateFor(PanelScreenDelegate::Operation::openURLString)) {
        delegate->openURLString(ConfigFormat::format(entryText(format), {*value}));
    }
}

std::shared_ptr<platform::ui::View> CustomerServiceViewController::tapArea(
    const char* id, std::function<void()> action) {
    auto area = std::make_shared<platform::ui::View>();
    area->setAccessibilityId(id);
    area->setBackgroundColor(Color::clear());
    // The tap count is read as the area is made, so a later change in the theme does not reach an
    // existing area.
    const int taps = static_cast<int>(ThemeFactory::style().logViewerTapCount);
    area->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
        [action = std::move(action)](platform::ui::GestureRecognizer&) { action(); }, taps));
    view()->addSubview(area);
    return area;
}

void CustomerServiceViewController::showSDKInformation() {
    platform::ui::NavigationController* navigation = navigationController();
    // The page can only be pushed, so without a navigation controller nothing is gathered.
    if (!navigation) {
        return;
    }
    const UIStyleConfig& style = ThemeFactory::style();
    const SDKConfig& config = SDKConfig::shared();
    const auto host = WebBridgeHost::installed();
    nlohmann::json info = nlohmann::json::object();
    // Only JSON objects become sections; null, an array or a plain value is dropped. Titles are
    // the keys, so two equal titles would leave just the later section. The object keeps its keys
    // sorted, so the order of the calls below does not set the order of the sections.
    const auto put = [&info](const std::optional<std::string>& title, nlohmann::json value) {
        if (value.is_object()) {
            info[entryText(title)] = std::move(value);
        }
    };
    put(style.infoPlistSectionTitle, platform::Bundle::main().infoDictionary());
    if (config.initExtraInfo()) {
        put(style.initExtraInfoSectionTitle, toJson(*config.initExtraInfo()));
    }
    // Both of these sections come from the host and are left out when none is installed.
    if (host) {
        put(style.commonParametersSectionTitle, host->commonParameters());
        put(style.deviceInfoSectionTitle, host->deviceInformation());
    }
    put(style.featureSwitchesSectionTitle, toJson(config.featureSwitches()));
    put(style.serverStringsSectionTitle, toJson(config.serverStrings()));
    auto browser = std::make_shared<JSONBrowserViewController>();
    browser->setInfo(info, "");
    navigation->push(browser, false);
}

}  // namespace sdk
