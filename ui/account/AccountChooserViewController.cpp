#include "ui/account/AccountChooserViewController.h"

#include "foundation/config/ConfigEntry.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/ui/TableViewCell.h"
#include "ui/ThemeFactory.h"
#include "ui/UIManager.h"

namespace sdk {

using platform::ui::Color;
using platform::ui::IndexPath;

namespace {

constexpr const char* kCellIdentifier = "AccountChooserCell";

std::string accountText(const nlohmann::json& account) {
    return account.is_string() ? account.get<std::string>() : account.dump();
}

}  // namespace

const PhoneAccountModel* AccountChooserViewController::model() const {
    return std::get_if<PhoneAccountModel>(&parameter());
}

int AccountChooserViewController::accountCount() const {
    const PhoneAccountModel* m = model();
    return m && m->accounts.is_array() ? static_cast<int>(m->accounts.size()) : 0;
}

void AccountChooserViewController::viewDidLoad() {
    AccountPanelViewController::viewDidLoad();
    const auto& panel = view();
    const UIStyleConfig& s = ThemeFactory::style();
    const UITexts& texts = ThemeFactory::texts();
    closeButton().setHidden(true);
    backButton().setHidden(true);
    panel->setClipsToBounds(true);
    panel->setCornerRadius(s.panelCornerRadius);

    titleLabel_ = std::make_shared<platform::ui::Label>();
    titleLabel_->setText(entryText(texts.accountChooserTitle));
    titleLabel_->setTextColor(ThemeFactory::mainColor());
    titleLabel_->setFont(platform::ui::Font::system(s.lineSpacing));
    titleLabel_->setTextAlignment(platform::ui::TextAlignment::center);
    panel->addSubview(titleLabel_);

    bottomBar_ = std::make_shared<platform::ui::View>();
    bottomBar_->setBackgroundColor(Color::white());
    cancelButton_ = std::make_shared<platform::ui::Button>();
    cancelButton_->setTitle(entryText(texts.cancelButtonTitle));
    cancelButton_->setTitleColor(Color::darkGray());
    cancelButton_->setBackgroundColor(Color::gray(0.9));
    cancelButton_->setTitleFont(platform::ui::Font::system(16));
    cancelButton_->onTap([this] { cancelTapped(); });
    bottomBar_->addSubview(cancelButton_);
    confirmButton_ = ThemeFactory::primaryButtonWithTitle(entryText(texts.okButtonTitle));
    confirmButton_->onTap([this] { confirmTapped(); });
    bottomBar_->addSubview(confirmButton_);
    panel->addSubview(bottomBar_);

    table_ = std::make_shared<platform::ui::TableView>();
    table_->setBackgroundColor(Color::gray(0.95));
    table_->setSeparatorVisible(false);
    table_->setRowHeight(s.accountRowHeight);
    platform::ui::TableView::DataSource source;
    source.numberOfRows = [this](int) { return accountCount(); };
    source.cellForRow = [this](platform::ui::TableView& table, IndexPath path) {
        return cellForRow(table, path);
    };
    table_->setDataSource(std::move(source));
    platform::ui::TableView::Delegate selection;
    selection.didSelectRow = [this](IndexPath path) {
        if (path.row >= 0 && path.row < accountCount()) {
            selectedIndex_ = static_cast<std::size_t>(path.row);
            table_->reloadData();
        }
    };
    table_->setDelegate(std::move(selection));
    panel->addSubview(table_);
    selectedIndex_ = 0;
}

void AccountChooserViewController::viewDidLayoutSubviews() {
    AccountPanelViewController::viewDidLayoutSubviews();
    const UIStyleConfig& s = ThemeFactory::style();
    const platform::ui::Size panel = view()->size();
    titleLabel_->setFrame({0, s.itemSpacing, panel.width, s.secondaryButtonHeight});
    bottomBar_->setFrame({0, panel.height - s.bottomBarHeight, panel.width, s.bottomBarHeight});
    cancelButton_->setFrame({0, 0, panel.width / 2, s.bottomBarHeight});
    confirmButton_->setFrame({panel.width / 2, 0, panel.width / 2, s.bottomBarHeight});
    const double top = titleLabel_->frame().maxY() + s.logViewerTapCount;
    table_->setFrame({0, top, panel.width, std::max(0.0, bottomBar_->frame().y() - top)});
}

std::shared_ptr<platform::ui::TableViewCell> AccountChooserViewController::cellForRow(
    platform::ui::TableView& table, IndexPath path) {
    auto cell = table.dequeueReusableCell(kCellIdentifier);
    if (!cell) {
        cell = std::make_shared<platform::ui::TableViewCell>(platform::ui::CellStyle::basic,
                                                             kCellIdentifier);
    }
    cell->setBackgroundColor(Color::white());
    const PhoneAccountModel* m = model();
    if (m && path.row >= 0 && path.row < accountCount()) {
        cell->textLabel().setText(accountText(m->accounts[static_cast<std::size_t>(path.row)]));
    }
    cell->textLabel().setTextColor(Color::darkGray());
    cell->textLabel().setFont(platform::ui::Font::system(16));
    const bool checked = static_cast<std::size_t>(path.row) == selectedIndex_;
    cell->setAccessory(checked ? platform::ui::CellAccessory::checkmark
                               : platform::ui::CellAccessory::none);
    cell->setTintColor(ThemeFactory::mainColor());
    return cell;
}

void AccountChooserViewController::cancelTapped() {
    auto delegate = delegateFor(PanelScreenDelegate::Operation::accountChooserDidCancel);
    UIManager::shared().closeTopWindow();
    if (delegate) {
        delegate->accountChooserDidCancel();
    }
}

void AccountChooserViewController::confirmTapped() {
    const PhoneAccountModel* m = model();
    if (!m || static_cast<int>(selectedIndex_) >= accountCount()) {
        SDK_LOG(LogLevels::kInfo, ThemeFactory::style().noAccountToChooseLogText);
        return;
    }
    // Copied first: closing the window releases this screen and its parameter.
    const PhoneAccountModel chosenModel = *m;
    const nlohmann::json account = m->accounts[selectedIndex_];
    auto delegate = delegateFor(PanelScreenDelegate::Operation::loginWithPhoneAccountModel);
    UIManager::shared().closeTopWindow();
    if (delegate) {
        delegate->loginWithPhoneAccountModel(chosenModel, account);
    }
}

}  // namespace sdk
