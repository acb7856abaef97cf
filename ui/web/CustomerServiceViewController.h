#pragma once

#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "ui/BasePanelViewController.h"

namespace sdk {

// The contact page: two contact rows and a filled button whose targets come from the init
// answer's contact settings, the SDK version, and two invisible corner areas that open the SDK
// information page (bottom right) and the log viewer (bottom left) after the configured number of
// quick taps.
class CustomerServiceViewController : public BasePanelViewController {
  public:
    static constexpr const char* kRow1Id = "contactRow1";
    static constexpr const char* kRow2Id = "contactRow2";
    static constexpr const char* kRow3Id = "contactRow3";
    static constexpr const char* kInfoAreaId = "sdkInfoArea";
    static constexpr const char* kLogAreaId = "logViewerArea";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The SDK information page this screen opens.
    void showSDKInformation();

  private:
    std::shared_ptr<platform::ui::Button> contactRow(const std::optional<std::string>& title,
                                                     const std::optional<std::string>& value);
    void openContact(const std::optional<std::string>& format,
                     const std::optional<std::string>& value,
                     const std::optional<std::string>& missingToast);
    std::shared_ptr<platform::ui::View> tapArea(const char* id, std::function<void()> action);

    std::shared_ptr<platform::ui::Label> titleLabel_;
    std::shared_ptr<platform::ui::Button> row1_;
    std::shared_ptr<platform::ui::Button> row2_;
    std::shared_ptr<platform::ui::Button> row3_;
    std::shared_ptr<platform::ui::Label> version_;
    std::shared_ptr<platform::ui::View> infoArea_;
    std::shared_ptr<platform::ui::View> logArea_;
};

}  // namespace sdk
