#include "ui/web/JSONBrowserViewController.h"

#include <strings.h>
#include <algorithm>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/ConfigFormat.h"
#include "platform/device/Pasteboard.h"
#include "platform/runtime/BoundedJson.h"
#include "platform/runtime/MainLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "ui/ThemeFactory.h"
#include "ui/Toast.h"
#include "ui/UIManager.h"

namespace sdk {
namespace {

using platform::ui::Font;
using platform::ui::FontWeight;

constexpr double kScreenInset = 10;
constexpr double kFontSize = 14;
constexpr double kCellPadding = 12;
constexpr double kTitleHeight = 24;
constexpr const char* kCellIdentifier = "JSONBrowserViewController";

bool isContainer(const nlohmann::json& value) {
    return value.is_object() || value.is_array();
}

}  // namespace

nlohmann::json JSONBrowserViewController::dictionaryOfArray(const nlohmann::json& array) {
    nlohmann::json dictionary = nlohmann::json::object();
    for (std::size_t i = 0; i < array.size(); ++i) {
        dictionary[ConfigFormat::format("[%ld]", {static_cast<long>(i)})] = array[i];
    }
    return dictionary;
}

std::string JSONBrowserViewController::description(const nlohmann::json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? "1" : "0";
    }
    if (value.is_null()) {
        return "<null>";
    }
    return platform::BoundedJson::text(value);
}

std::vector<std::string> JSONBrowserViewController::sortedKeys(const nlohmann::json& dictionary) {
    std::vector<std::string> keys;
    for (const auto& item : dictionary.items()) {
        keys.push_back(item.key());
    }
    std::ranges::stable_sort(keys, [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    return keys;
}

void JSONBrowserViewController::setInfo(const nlohmann::json& info, const std::string& title) {
    if (!info.is_object()) {
        return;
    }
    Section section{info, sortedKeys(info), title};
    platform::MainLoop::shared().post(guard_.guard(
        [this, section = std::move(section)]() mutable { appendSection(std::move(section)); }));
}

void JSONBrowserViewController::appendSection(Section section) {
    std::lock_guard lock(mutex_);
    sections_.push_back(std::move(section));
    std::string titles;
    for (const Section& each : sections_) {
        if (!each.title.empty()) {
            titles.append(titles.empty() ? "" : " / ").append(each.title);
        }
    }
    titleLabel_->setText(titles);
    table_->reloadData();
}

std::size_t JSONBrowserViewController::sectionCount() const {
    std::lock_guard lock(mutex_);
    return sections_.size();
}

void JSONBrowserViewController::viewDidLoad() {
    BasePanelViewController::viewDidLoad();
    titleLabel_->setFont(Font::system(kFontSize, FontWeight::medium));
    titleLabel_->setTextAlignment(platform::ui::TextAlignment::center);
    table_->setBackgroundColor(platform::ui::Color::clear());
    table_->setAutoresizingMask(platform::ui::flexibleSize);
    platform::ui::TableView::DataSource source;
    source.numberOfSections = [this] { return static_cast<int>(sections_.size()); };
    source.numberOfRows = [this](int section) {
        return static_cast<int>(sections_[section].keys.size());
    };
    source.cellForRow = [this](platform::ui::TableView&, platform::ui::IndexPath path) {
        return cellFor(path);
    };
    table_->setDataSource(std::move(source));
    platform::ui::TableView::Delegate delegate;
    delegate.didSelectRow = [this](platform::ui::IndexPath path) { select(path); };
    table_->setDelegate(std::move(delegate));
    view()->addSubview(titleLabel_);
    view()->addSubview(table_);
}

void JSONBrowserViewController::viewWillAppear(bool animated) {
    BasePanelViewController::viewWillAppear(animated);
    platform::ui::Window* key = UIManager::shared().keyWindow();
    const platform::ui::Rect screen = platform::ui::Screen::shared().bounds();
    const platform::ui::EdgeInsets safe =
        key ? key->safeAreaInsets() : platform::ui::Screen::shared().profile().safeAreaInsets();
    view()->setFrame(screen.inset(safe).insetBy(kScreenInset, kScreenInset));
    const platform::ui::Rect bounds = view()->bounds();
    const double top = backButton().frame().maxY();
    titleLabel_->setFrame({backButton().frame().maxX(), backButton().frame().y(),
                           bounds.width() - 2 * backButton().frame().maxX(), kTitleHeight});
    table_->setFrame({0, top, bounds.width(), bounds.height() - top});
}

std::shared_ptr<platform::ui::TableViewCell> JSONBrowserViewController::cellFor(
    platform::ui::IndexPath path) {
    const Section& section = sections_[path.section];
    const std::string& key = section.keys[path.row];
    const nlohmann::json& value = section.values[key];
    auto cell = table_->dequeueReusableCell(kCellIdentifier);
    if (!cell) {
        cell = std::make_shared<platform::ui::TableViewCell>(platform::ui::CellStyle::basic,
                                                             kCellIdentifier);
    }
    for (const auto& old : std::vector(cell->contentView().subviews())) {
        old->removeFromSuperview();
    }
    cell->setBackgroundColor(platform::ui::Color::clear());
    const UIStyleConfig& style = ThemeFactory::style();
    const bool container = isContainer(value);
    const double width = table_->bounds().width() - 2 * kCellPadding;
    const double keyWidth =
        width * (container ? style.panelSizeRatioPortrait : style.panelSizeRatioLandscape);
    const double height = table_->rowHeight();
    auto keyLabel = std::make_shared<platform::ui::Label>();
    keyLabel->setFont({kFontSize, FontWeight::medium, true});
    keyLabel->setTextColor(platform::ui::Color::darkGray());
    keyLabel->setNumberOfLines(0);
    keyLabel->setText(key);
    keyLabel->setFrame({kCellPadding, 0, keyWidth, height});
    cell->contentView().addSubview(keyLabel);
    if (container) {
        cell->setAccessory(platform::ui::CellAccessory::disclosureIndicator);
    } else {
        cell->setAccessory(platform::ui::CellAccessory::none);
        auto valueLabel = std::make_shared<platform::ui::Label>();
        valueLabel->setFont({kFontSize, FontWeight::regular, true});
        valueLabel->setTextColor(platform::ui::Color::black());
        valueLabel->setNumberOfLines(0);
        valueLabel->setTextAlignment(platform::ui::TextAlignment::right);
        valueLabel->setText(description(value));
        valueLabel->setFrame({kCellPadding + keyWidth, 0, width - keyWidth, height});
        cell->contentView().addSubview(valueLabel);
    }
    return cell;
}

void JSONBrowserViewController::select(platform::ui::IndexPath path) {
    const Section& section = sections_[path.section];
    const std::string key = section.keys[path.row];
    const nlohmann::json value = section.values[key];
    if (value.is_object()) {
        showBrowser(value, key);
    } else if (value.is_array()) {
        showBrowser(dictionaryOfArray(value), ConfigFormat::format("%@ (Array)", {key}));
    } else {
        platform::Pasteboard::general().setString(description(value));
        Toast::showTop(entryText(ThemeFactory::style().jsonBrowserToastText));
    }
}

void JSONBrowserViewController::showBrowser(const nlohmann::json& info, const std::string& title) {
    platform::ui::NavigationController* navigation = navigationController();
    if (!navigation) {
        return;
    }
    auto browser = std::make_shared<JSONBrowserViewController>();
    browser->setInfo(info, title);
    navigation->push(browser, false);
}

}  // namespace sdk
