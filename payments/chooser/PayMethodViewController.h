#pragma once

#include <memory>

#include "payments/PayModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "ui/BasePanelViewController.h"

namespace sdk {

// The pay-method chooser, screen type 4: the order's channels, one chosen at a time (the first
// when it opens), and a pay button with the chosen channel's price. Paying closes the screen
// and hands the channel to the delegate; closing cancels the payment. Opened with the order's
// JSON form as its parameter. Each row's accessibility id is its channel's pay type, the pay
// button's "payButton".
class PayMethodViewController : public BasePanelViewController {
  public:
    // Registers the screen with the screen router.
    static void registerScreen();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void closeButtonTapped() override;

    const PayOrder& order() const { return order_; }
    int selectedIndex() const { return selectedIndex_; }
    platform::ui::Button& payButton() { return *payButton_; }
    platform::ui::TableView& table() { return *table_; }
    void selectRow(int row);
    // A two-row header of the channel's detail and note texts; an empty view without one.
    static std::shared_ptr<platform::ui::View> headerViewForChannel(const PayChannel* channel,
                                                                    double width);

  private:
    // Places the title, header, table and pay button in the panel's current size.
    void layoutPanel();
    void payButtonTapped();
    void setPayTitle(const std::optional<std::string>& price);

    PayOrder order_;
    int selectedIndex_ = 0;
    std::shared_ptr<platform::ui::Label> title_;
    std::shared_ptr<platform::ui::Button> payButton_;
    std::shared_ptr<platform::ui::TableView> table_;
    std::shared_ptr<platform::ui::View> header_;
};

}  // namespace sdk
