#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/runtime/LifetimeGuard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "ui/BasePanelViewController.h"

namespace sdk {

// A developer screen that shows dictionaries as a drill-down table: one row per key, sorted
// without regard to case; a dictionary or an array opens another browser, any other value is
// copied to the pasteboard.
class JSONBrowserViewController : public BasePanelViewController {
  public:
    // "[i]" for each index of an array.
    static nlohmann::json dictionaryOfArray(const nlohmann::json& array);
    // What a leaf shows and copies: a text as it is, a boolean as 1 or 0, a number in decimals.
    static std::string description(const nlohmann::json& value);
    static std::vector<std::string> sortedKeys(const nlohmann::json& dictionary);

    // Appends a section; anything that is not a dictionary is ignored. From any thread: the
    // section is added on the main loop.
    void setInfo(const nlohmann::json& info, const std::string& title);

    platform::ui::TableView& tableView() const { return *table_; }
    std::size_t sectionCount() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

  private:
    struct Section {
        nlohmann::json values;
        std::vector<std::string> keys;
        std::string title;
    };

    void appendSection(Section section);
    std::shared_ptr<platform::ui::TableViewCell> cellFor(platform::ui::IndexPath path);
    void select(platform::ui::IndexPath path);
    void showBrowser(const nlohmann::json& info, const std::string& title);

    mutable std::mutex mutex_;
    std::vector<Section> sections_;
    std::shared_ptr<platform::ui::TableView> table_ = std::make_shared<platform::ui::TableView>();
    std::shared_ptr<platform::ui::Label> titleLabel_ = std::make_shared<platform::ui::Label>();
    platform::LifetimeGuard guard_;
};

}  // namespace sdk
