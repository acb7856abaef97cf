#pragma once

#include <memory>

#include "core/interfaces/PhoneAccountModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "ui/account/AccountPanelViewController.h"

namespace sdk {

// The accounts of one phone number: the player picks one and confirms, and the phone login is
// repeated for it. Left only through its cancel and confirm buttons.
class AccountChooserViewController : public AccountPanelViewController {
  public:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    std::size_t selectedIndex() const { return selectedIndex_; }
    platform::ui::TableView& tableView() const { return *table_; }
    platform::ui::Button& cancelButton() const { return *cancelButton_; }
    platform::ui::Button& confirmButton() const { return *confirmButton_; }

  private:
    const PhoneAccountModel* model() const;
    int accountCount() const;
    std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& table,
                                                            platform::ui::IndexPath path);
    void cancelTapped();
    void confirmTapped();

    std::size_t selectedIndex_ = 0;
    std::shared_ptr<platform::ui::Label> titleLabel_;
    std::shared_ptr<platform::ui::TableView> table_;
    std::shared_ptr<platform::ui::View> bottomBar_;
    std::shared_ptr<platform::ui::Button> cancelButton_;
    std::shared_ptr<platform::ui::Button> confirmButton_;
};

}  // namespace sdk
