#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/MainLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "ui/account/AccountPanelViewController.h"

namespace sdk {

// One saved account of the list: its icon, name and last login.
class SavedAccountCell : public platform::ui::TableViewCell {
  public:
    static constexpr const char* reuseIdentifier = "SavedAccountCell";

    SavedAccountCell();

    platform::ui::ImageView& iconView() const { return *icon_; }
    platform::ui::Label& nameLabel() const { return *name_; }
    platform::ui::Label& timeLabel() const { return *time_; }

    void layoutSubviews() override;

  private:
    std::shared_ptr<platform::ui::ImageView> icon_;
    std::shared_ptr<platform::ui::Label> name_;
    std::shared_ptr<platform::ui::Label> time_;
};

// The saved accounts in a one-row list that opens to all of them, newest first: logs the
// selected one in by its token, deletes by swipe in the open list, and leads to the login home
// for another account.
class SavedAccountsViewController : public AccountPanelViewController {
  public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;
    void touchesBegan(const platform::ui::Touch& touch) override;
    void touchOutsidePanel(const platform::ui::Touch& touch) override;

    // How long ago a login at `loginTime` was, seen at `now` (both seconds since 1970), in the
    // device's time zone.
    static std::string relativeLoginTime(double loginTime, double now);

    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);
    const std::vector<nlohmann::json>& allRows() const { return rows_; }
    // The account name of the selected row; nothing without rows.
    std::optional<std::string> selectedAccountName() const;

    platform::ui::TableView& listView() const { return *list_; }
    platform::ui::Button& loginButton() const { return *loginButton_; }
    platform::ui::Button& otherAccountButton() const { return *otherAccountButton_; }

  private:
    std::vector<const nlohmann::json*> shownRows() const;
    std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& table,
                                                            platform::ui::IndexPath path);
    void rowTapped(platform::ui::IndexPath path);
    void deleteRow(platform::ui::IndexPath path);
    void loginTapped();
    double listHeight() const;

    std::vector<nlohmann::json> rows_;
    std::size_t selected_ = 0;
    bool expanded_ = false;
    std::shared_ptr<platform::ui::View> panelView_;
    std::shared_ptr<platform::ui::View> logo_;
    std::shared_ptr<platform::ui::TableView> list_;
    std::shared_ptr<platform::ui::Button> otherAccountButton_;
    std::shared_ptr<platform::ui::Button> loginButton_;
    platform::Timer scrollBack_;
};

}  // namespace sdk
