/*
 * Shows the saved accounts as a drop-down list from which one can be picked, deleted or used to
 * log in. The list has two states, kept in expanded_: closed it shows the selected row, open it
 * shows the whole of rows_. The table's callbacks, the list height and the taps go by that state,
 * so changes to it go through setExpanded, which resizes and reloads the list. Login and removal
 * are passed to the panel's delegate by account name.
 */
#include "ui/account/SavedAccountsViewController.h"

#include <chrono>
#include <ctime>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/ConfigFormat.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Touch.h"
#include "ui/ImageUtilities.h"
#include "ui/LoadingHUD.h"
#include "ui/ThemeFactory.h"
#include "ui/account/LoginHomeViewController.h"

namespace sdk {

using platform::ui::Color;
using platform::ui::IndexPath;
using platform::ui::Rect;

namespace {

constexpr double kMinute = 60;
constexpr double kHour = 3600;
constexpr double kDay = 86400;

// The fraction of a second is dropped, and the result is in the device's time zone, so day
// comparisons follow the user's calendar.
std::tm localParts(double seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    localtime_r(&time, &parts);
    return parts;
}

// strftime returns 0 when the text does not fit, which gives an empty string. The longest pattern
// used here needs 16 characters for a four-digit year.
std::string formatted(double seconds, const char* pattern) {
    const std::tm parts = localParts(seconds);
    char text[32];
    const std::size_t size = std::strftime(text, sizeof text, pattern, &parts);
    return std::string(text, size);
}

// A row is an array of name, icon and login time, in that order. These three readers check type
// and length first, so a malformed row gives a fallback value instead of an exception.
std::string rowName(const nlohmann::json& row) {
    return row.is_array() && !row.empty() && row[0].is_string() ? row[0].get<std::string>() : "";
}

std::optional<std::string> rowIcon(const nlohmann::json& row) {
    if (row.is_array() && row.size() > 1 && row[1].is_string()) {
        return row[1].get<std::string>();
    }
    return std::nullopt;
}

// A missing time counts as 0, the Unix epoch, and is therefore shown as a full date around the
// start of 1970.
double rowTime(const nlohmann::json& row) {
    return row.is_array() && row.size() > 2 && row[2].is_number() ? row[2].get<double>() : 0;
}

double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

SavedAccountCell::SavedAccountCell()
    : platform::ui::TableViewCell(platform::ui::CellStyle::basic, reuseIdentifier) {
    setBackgroundColor(Color::white());
    contentView().setBackgroundColor(Color::white());
    icon_ = std::make_shared<platform::ui::ImageView>();
    icon_->setTintColor(ThemeFactory::mainColor());
    icon_->setCornerRadius(15);
    icon_->setClipsToBounds(true);
    contentView().addSubview(icon_);
    name_ = std::make_shared<platform::ui::Label>();
    name_->setFont(platform::ui::Font::boldSystem(16));
    name_->setTextColor(Color::darkGray());
    contentView().addSubview(name_);
    time_ = std::make_shared<platform::ui::Label>();
    time_->setFont(platform::ui::Font::system(11));
    time_->setTextColor(Color::gray(0.5));
    contentView().addSubview(time_);
}

// The name ends on the cell's middle line and the time starts below it, both to the right of the
// icon.
void SavedAccountCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const UIStyleConfig& s = ThemeFactory::style();
    const platform::ui::Size content = contentView().size();
    const double side = s.navigationButtonSize;
    const double middle = content.height / 2;
    icon_->setFrame({s.elementGap, middle - side / 2, side, side});
    const double left = icon_->frame().maxX() + s.elementGap;
    const double width = std::max(0.0, content.width - left);
    const double nameHeight = name_->sizeThatFits({width, 0}).height;
    name_->setFrame({left, middle - nameHeight, width, nameHeight});
    const double timeHeight = time_->sizeThatFits({width, 0}).height;
    time_->setFrame({left, middle + s.logViewerTapCount, width, timeHeight});
}

// Picks the coarsest wording that fits, testing from the shortest span up, so each test can rely
// on the earlier ones having failed. Both times are seconds since the epoch.
std::string SavedAccountsViewController::relativeLoginTime(double loginTime, double now) {
    const UITexts& texts = ThemeFactory::texts();
    const double elapsed = std::trunc(now - loginTime);
    // A login time ahead of the clock gives a negative span and also lands here.
    if (elapsed < kMinute) {
        return entryText(texts.justNowText);
    }
    if (elapsed < kHour) {
        // Whole minutes by integer division: 90 seconds give 1 and 3599 give 59.
        return ConfigFormat::format(
            "%ld%@", {static_cast<long>(elapsed) / 60, entryText(texts.minutesAgoSuffix)});
    }
    const int today = localParts(now).tm_mday;
    const int day = localParts(loginTime).tm_mday;
    // Both tests are needed: 20 hours ago may fall on the previous day, and an equal day number
    // may belong to another month.
    if (elapsed < kDay && today == day) {
        return ConfigFormat::format("%@ %@",
                                    {entryText(texts.todayText), formatted(loginTime, "%H:%M")});
    }
    // Yesterday can be more than 24 hours ago, hence the two-day limit. On the 15th a login on the
    // 14th gives 15 - 14 = 1. On the 1st a login on the 31st gives -30, and the second test takes
    // it with 31 - 1 = 30.
    if (elapsed < 2 * kDay && today != day &&
        (today - day == 1 || (day - today >= 11 && today == 1))) {
        return ConfigFormat::format(
            "%@ %@", {entryText(texts.yesterdayText), formatted(loginTime, "%H:%M")});
    }
    // Under 365 days the year is left out.
    if (elapsed < 365 * kDay) {
        return formatted(loginTime, "%m-%d %H:%M");
    }
    return formatted(loginTime, "%Y-%m-%d %H:%M");
}

void SavedAccountsViewController::viewDidLoad() {
    AccountPanelViewController::viewDidLoad();
    const auto& root = view();
    const UIStyleConfig& s = ThemeFactory::style();
    const UITexts& texts = ThemeFactory::texts();
    // Loaded once; deleteRow later removes entries from this list and reports each removal to the
    // delegate.
    rows_ = ThemeFactory::savedAccountRows();
    // The root view is made taller than the visible panel in viewWillAppear, so it stays clear and
    // panelView_ paints the white box.
    root->setBackgroundColor(Color::clear());

    panelView_ = std::make_shared<platform::ui::View>();
    panelView_->setBackgroundColor(Color::white());
    panelView_->setCornerRadius(2);
    // Inserted at the bottom so that views already on the root, or added later, lie above it.
    root->insertSubview(panelView_, 0);

    logo_ = ThemeFactory::logoView();
    root->addSubview(logo_);

    otherAccountButton_ =
        ThemeFactory::textButtonWithTitle(entryText(texts.otherAccountButtonTitle));
    otherAccountButton_->onTap([this] { pushScreen(std::make_shared<LoginHomeViewController>()); });
    panelView_->addSubview(otherAccountButton_);
    loginButton_ = ThemeFactory::primaryButtonWithTitle(entryText(texts.loginButtonTitle));
    loginButton_->setAccessibilityId("savedAccountLoginButton");
    loginButton_->onTap([this] { loginTapped(); });
    panelView_->addSubview(loginButton_);

    list_ = std::make_shared<platform::ui::TableView>();
    list_->setBackgroundColor(Color::white());
    list_->setClipsToBounds(true);
    list_->setSeparatorColor(Color::gray(0.95));
    list_->setBorder(0.3, ThemeFactory::mainColor());
    list_->setCornerRadius(2);
    list_->setRowHeight(s.savedAccountRowHeight);
    list_->setDeleteConfirmationTitle(entryText(texts.deleteSavedAccountTitle));
    platform::ui::TableView::DataSource source;
    // Row count and cells both come from shownRows, which keeps them in step with expanded_.
    source.numberOfRows = [this](int) { return static_cast<int>(shownRows().size()); };
    source.cellForRow = [this](platform::ui::TableView& table, IndexPath path) {
        return cellForRow(table, path);
    };
    // Deleting is allowed only while the list is open, because only then does a row number match
    // an index in rows_.
    source.canEditRow = [this](IndexPath) { return expanded_; };
    source.commitDelete = [this](IndexPath path) { deleteRow(path); };
    list_->setDataSource(std::move(source));
    platform::ui::TableView::Delegate selection;
    selection.didSelectRow = [this](IndexPath path) { rowTapped(path); };
    list_->setDelegate(std::move(selection));
    root->addSubview(list_);  // above the panel: the open list lies over the login button
    // Comes last, since it uses the list, its data source and rows_.
    setExpanded(false);
}

void SavedAccountsViewController::viewWillAppear(bool animated) {
    AccountPanelViewController::viewWillAppear(animated);
    // Room below the panel for the open list.
    const double extra = ThemeFactory::style().navigationButtonSize;
    const platform::ui::Size panel = ThemeFactory::panelSize();
    const Rect frame = view()->frame();
    // The top edge is worked out from the panel height alone, so the extra room lies wholly below
    // it: with a middle of 300, a panel of 260 and 30 extra, the view runs from 170 to 460.
    view()->setFrame({frame.midX() - panel.width / 2, frame.midY() - panel.height / 2, panel.width,
                      panel.height + extra});
}

void SavedAccountsViewController::viewDidLayoutSubviews() {
    AccountPanelViewController::viewDidLayoutSubviews();
    const UIStyleConfig& s = ThemeFactory::style();
    const platform::ui::Size panel = ThemeFactory::panelSize();
    panelView_->setFrame({(view()->size().width - panel.width) / 2, 0, panel.width, panel.height});
    const Rect back = backButton().frame();
    const Rect close = closeButton().frame();
    logo_->setFrame({back.maxX(), s.elementGap, close.x() - back.maxX(), s.logoHeight});
    const Rect box = panelView_->frame();
    // The list sits in the root view, so the panel's x is added. The two buttons below are
    // children of the panel and use its own coordinates.
    list_->setFrame({box.x() + s.horizontalMargin, logo_->frame().maxY() + s.elementGap,
                     box.width() - 2 * s.horizontalMargin, listHeight()});
    const platform::ui::Size other = otherAccountButton_->sizeThatFits({0, 0});
    // Placed from the bottom up: the login button's position is derived from this one, so it has
    // to be set first.
    otherAccountButton_->setFrame({(box.width() - other.width) / 2,
                                   box.height() - s.elementGap - other.height, other.width,
                                   other.height});
    loginButton_->setFrame({s.horizontalMargin,
                            otherAccountButton_->frame().y() - s.lineSpacing - s.buttonHeight,
                            box.width() - 2 * s.horizontalMargin, s.buttonHeight});
}

// Closed, the list is one row high even without accounts. Open, it grows with the rows up to
// three: two rows give twice the row height, five give three times and the rest is reached by
// scrolling.
double SavedAccountsViewController::listHeight() const {
    const double row = ThemeFactory::style().savedAccountRowHeight;
    if (!expanded_) {
        return row;
    }
    return rows_.size() < 4 ? static_cast<double>(rows_.size()) * row : 3 * row;
}

void SavedAccountsViewController::setExpanded(bool expanded) {
    // Has to be set before the steps below, as listHeight and the reload both read it.
    expanded_ = expanded;
    Rect frame = list_->frame();
    frame.size.height = listHeight();
    list_->setFrame(frame);
    list_->setScrollEnabled(expanded);
    list_->reloadData();
    view()->setNeedsLayout();
    std::weak_ptr<platform::ui::TableView> weakList = list_;
    // The scroll to the top is put off until after this call, and the list is held weakly because
    // the screen may be gone by then.
    scrollBack_ = platform::MainLoop::shared().schedule(std::chrono::milliseconds(2), [weakList] {
        if (auto list = weakList.lock()) {
            list->setContentOffset({0, 0}, false);
        }
    });
}

// Returns pointers into rows_, not copies, so they become invalid once a row is erased and must
// not be kept. Closed, the result has one entry, or none when there are no accounts.
std::vector<const nlohmann::json*> SavedAccountsViewController::shownRows() const {
    std::vector<const nlohmann::json*> shown;
    if (expanded_) {
        for (const nlohmann::json& row : rows_) {
            shown.push_back(&row);
        }
    } else if (selected_ < rows_.size()) {
        shown.push_back(&rows_[selected_]);
    }
    return shown;
}

// No value means that no account is selected; a selected row without a readable name gives an
// empty string.
std::optional<std::string> SavedAccountsViewController::selectedAccountName() const {
    if (selected_ >= rows_.size()) {
        return std::nullopt;
    }
    return rowName(rows_[selected_]);
}

std::shared_ptr<platform::ui::TableViewCell> SavedAccountsViewController::cellForRow(
    platform::ui::TableView& table, IndexPath path) {
    auto cell = std::dynamic_pointer_cast<SavedAccountCell>(
        table.dequeueReusableCell(SavedAccountCell::reuseIdentifier));
    if (!cell) {
        cell = std::make_shared<SavedAccountCell>();
    }
    const auto shown = shownRows();
    // Also guards against a row number that no longer fits the list's present state.
    if (path.row < 0 || static_cast<std::size_t>(path.row) >= shown.size()) {
        return cell;
    }
    const nlohmann::json& row = *shown[static_cast<std::size_t>(path.row)];
    cell->nameLabel().setText(rowName(row));
    // A script or an assistive tool finds the row by its account.
    cell->setAccessibilityId(rowName(row));
    auto icon = ImageUtilities::sdkImageNamed(rowIcon(row));
    // Null is set on purpose: a reused cell would otherwise keep the icon of its former account.
    cell->iconView().setImage(icon ? icon->withTemplateRendering() : nullptr);
    // Worked out when the cell is built, so the wording stays as it is until the next reload.
    cell->timeLabel().setText(
        ConfigFormat::format("%@ %@", {entryText(ThemeFactory::texts().lastLoginTime),
                                       relativeLoginTime(rowTime(row), nowSeconds())}));
    cell->setAccessory(expanded_ ? platform::ui::CellAccessory::none
                                 : platform::ui::CellAccessory::disclosureIndicator);
    return cell;
}

// One tap handler serves both states: on the closed list it keeps the selection and opens, on the
// open list it selects the tapped row and closes.
void SavedAccountsViewController::rowTapped(IndexPath path) {
    const auto shown = shownRows();
    if (path.row < 0 || static_cast<std::size_t>(path.row) >= shown.size()) {
        return;
    }
    // The distance from the start of rows_ gives the real index in either state. On the closed
    // list with account 3 selected, the tapped row is 0 but the pointer still yields 3. This needs
    // rows_ to be stored contiguously.
    selected_ = static_cast<std::size_t>(shown[static_cast<std::size_t>(path.row)] - rows_.data());
    setExpanded(!expanded_);
}

void SavedAccountsViewController::deleteRow(IndexPath path) {
    if (!expanded_ || path.row < 0 || static_cast<std::size_t>(path.row) >= rows_.size()) {
        return;
    }
    // Copied before the erase, because the delegate needs the name after the row is gone.
    const std::string name = rowName(rows_[static_cast<std::size_t>(path.row)]);
    rows_.erase(rows_.begin() + path.row);
    // Selection falls back to the first remaining account, whichever row was deleted, so it cannot
    // point past the end while rows remain.
    selected_ = 0;
    // The delegate may close this screen when no account is left: nothing of it is used after.
    const bool rowsRemain = !rows_.empty();
    if (rowsRemain) {
        setExpanded(true);
    } else {
        // expanded_ stays true here, and viewWillDisappear takes that into account.
        list_->reloadData();
    }
    if (auto delegate = delegateFor(PanelScreenDelegate::Operation::removeSavedAccount)) {
        delegate->removeSavedAccount(name, [](const nlohmann::json&) {});
    }
}

void SavedAccountsViewController::loginTapped() {
    const std::optional<std::string> name = selectedAccountName();
    // Tests for a missing selection only; an empty name is still passed on.
    if (!name) {
        SDK_LOG(LogLevels::kInfo, ThemeFactory::style().noSavedAccountLogText);
        return;
    }
    if (auto delegate = delegateFor(PanelScreenDelegate::Operation::loginWithSavedAccount)) {
        // The indicator appears only when a delegate will take the login, since its completion is
        // what hides it. The completion captures nothing of the screen.
        LoadingHUD::show();
        delegate->loginWithSavedAccount(*name, [](const nlohmann::json&) { LoadingHUD::hide(); });
    }
}

void SavedAccountsViewController::touchesBegan(const platform::ui::Touch& touch) {
    AccountPanelViewController::touchesBegan(touch);
    // Touches on the list's rows pass up to here too; they are the list's own.
    const bool onList =
        touch.view && (touch.view == list_.get() || touch.view->isDescendantOf(list_.get()));
    if (expanded_ && !onList) {
        setExpanded(false);
    }
}

void SavedAccountsViewController::touchOutsidePanel(const platform::ui::Touch& touch) {
    AccountPanelViewController::touchOutsidePanel(touch);
    // Checked first because setExpanded reloads the list and schedules a scroll even when the
    // state stays the same.
    if (expanded_) {
        setExpanded(false);
    }
}

void SavedAccountsViewController::viewWillDisappear(bool animated) {
    AccountPanelViewController::viewWillDisappear(animated);
    // Leaves the list closed for the next time the screen appears. After the last account is
    // deleted expanded_ is still true, and the second test skips the collapse then.
    if (expanded_ && !rows_.empty()) {
        setExpanded(false);
    }
}

}  // namespace sdk
