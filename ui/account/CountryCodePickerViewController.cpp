#include "ui/account/CountryCodePickerViewController.h"

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/ConfigFormat.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "ui/ThemeFactory.h"
#include "ui/account/AreaCodes.h"

namespace sdk {

using platform::ui::IndexPath;

namespace {

constexpr const char* kCellIdentifier = "CountryCodePickerViewController";

}  // namespace

void CountryCodePickerViewController::viewDidLoad() {
    BasePanelViewController::viewDidLoad();
    const auto& panel = view();
    panel->setBackgroundColor(platform::ui::Color::white());
    panel->setClipsToBounds(true);

    const std::optional<std::string> region = AreaCodes::localeRegion();
    allAreaCodes_ = AreaCodes::pickerOrder(AreaCodes::all(), region);
    filteredAreaCodes_ = allAreaCodes_;

    searchBar_ = std::make_shared<platform::ui::SearchBar>();
    searchBar_->setPlaceholder(entryText(ThemeFactory::texts().countrySearchPlaceholder));
    searchBar_->setTextDidChange(
        [this](platform::ui::SearchBar&, const std::string& text) { searchTextDidChange(text); });
    searchBar_->setSearchButtonClicked([](platform::ui::SearchBar& bar) { bar.endEditing(); });
    panel->addSubview(searchBar_);

    tableView_ = std::make_shared<platform::ui::TableView>();
    platform::ui::TableView::DataSource rows;
    rows.numberOfRows = [this](int) { return static_cast<int>(filteredAreaCodes_.size()); };
    rows.cellForRow = [this](platform::ui::TableView& table, IndexPath path) {
        return cellForRow(table, path);
    };
    tableView_->setDataSource(std::move(rows));
    platform::ui::TableView::Delegate selection;
    selection.didSelectRow = [this](IndexPath path) { didSelectRow(path); };
    tableView_->setDelegate(std::move(selection));
    panel->addSubview(tableView_);

    panel->setLayoutHandler([this](platform::ui::View& holder) {
        const platform::ui::EdgeInsets safe = holder.safeAreaInsets();
        const platform::ui::Rect back = backButton().frame();
        const platform::ui::Rect close = closeButton().frame();
        const double top = std::max(safe.top, back.y());
        searchBar_->setFrame({back.maxX(), top, close.x() - back.maxX(), back.height()});
        const double listTop = searchBar_->frame().maxY();
        tableView_->setFrame({safe.left, listTop, holder.size().width - safe.left - safe.right,
                              holder.size().height - safe.bottom - listTop});
    });
}

void CountryCodePickerViewController::searchTextDidChange(const std::string& text) {
    if (text.empty()) {
        filteredAreaCodes_ = allAreaCodes_;
    } else {
        filteredAreaCodes_.clear();
        for (const AreaCode& code : allAreaCodes_) {
            if (AreaCodes::containsIgnoringCase(entryText(code.name), text) ||
                AreaCodes::containsIgnoringCase(entryText(code.areaCode), text)) {
                filteredAreaCodes_.push_back(code);
            }
        }
    }
    tableView_->reloadData();
}

std::shared_ptr<platform::ui::TableViewCell> CountryCodePickerViewController::cellForRow(
    platform::ui::TableView& table, IndexPath path) {
    auto cell = table.dequeueReusableCell(kCellIdentifier);
    if (!cell) {
        cell = std::make_shared<platform::ui::TableViewCell>(platform::ui::CellStyle::value1,
                                                             kCellIdentifier);
    }
    const AreaCode& code = filteredAreaCodes_.at(static_cast<std::size_t>(path.row));
    cell->textLabel().setText(ConfigFormat::format(
        "%@ %@", {AreaCodes::flagEmojiForRegionCode(code.regionCode), entryText(code.name)}));
    cell->detailTextLabel().setText(ConfigFormat::format(
        "%@ %@", {entryText(ThemeFactory::style().dialCodePrefix), entryText(code.areaCode)}));
    return cell;
}

void CountryCodePickerViewController::didSelectRow(IndexPath path) {
    if (path.row < 0 || static_cast<std::size_t>(path.row) >= filteredAreaCodes_.size()) {
        return;
    }
    const AreaCode chosen = filteredAreaCodes_[static_cast<std::size_t>(path.row)];
    if (auto delegate = pickerDelegate_.lock()) {
        delegate->countryCodePickerDidSelect(chosen);
    }
    backButtonTapped();
}

}  // namespace sdk
