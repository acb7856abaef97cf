#pragma once

#include <memory>
#include <vector>

#include "foundation/config/AreaCode.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableView.h"
#include "ui/BasePanelViewController.h"

namespace sdk {

class CountryCodePickerDelegate {
  public:
    virtual ~CountryCodePickerDelegate() = default;
    virtual void countryCodePickerDidSelect(const AreaCode& areaCode) = 0;
};

// The searchable list of countries and dial codes, the player's own country first. Choosing a
// row hands it to the delegate and goes back.
class CountryCodePickerViewController : public BasePanelViewController {
  public:
    void setPickerDelegate(std::weak_ptr<CountryCodePickerDelegate> delegate) {
        pickerDelegate_ = std::move(delegate);
    }

    void viewDidLoad() override;

    const std::vector<AreaCode>& allAreaCodes() const { return allAreaCodes_; }
    const std::vector<AreaCode>& filteredAreaCodes() const { return filteredAreaCodes_; }
    platform::ui::SearchBar& searchBar() const { return *searchBar_; }
    platform::ui::TableView& tableView() const { return *tableView_; }

    void searchTextDidChange(const std::string& text);

  private:
    std::shared_ptr<platform::ui::TableViewCell> cellForRow(platform::ui::TableView& table,
                                                            platform::ui::IndexPath path);
    void didSelectRow(platform::ui::IndexPath path);

    std::weak_ptr<CountryCodePickerDelegate> pickerDelegate_;
    std::vector<AreaCode> allAreaCodes_;
    std::vector<AreaCode> filteredAreaCodes_;
    std::shared_ptr<platform::ui::SearchBar> searchBar_;
    std::shared_ptr<platform::ui::TableView> tableView_;
};

}  // namespace sdk
