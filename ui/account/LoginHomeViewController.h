#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/StackView.h"
#include "ui/account/AccountPanelViewController.h"
#include "ui/account/AgreementCheckLabel.h"

namespace sdk {

// The first account screen: the logo, one button per login method the server enabled, the
// customer-service button and the agreement label, which must be ticked before a method runs.
// Which handler a method id runs is the configuration's choice.
class LoginHomeViewController : public AccountPanelViewController {
  public:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    const std::vector<std::shared_ptr<platform::ui::View>>& loginMethodViews() const {
        return loginMethodViews_;
    }
    platform::ui::StackView& methodRow() const { return *methodRow_; }
    AgreementCheckLabel& agreementLabel() const { return *agreementLabel_; }
    platform::ui::Button& customerServiceButton() const { return *customerServiceButton_; }

    void loginMethodTapped(platform::ui::Button& sender);

    // The handlers the configuration names.
    void guestLoginTapped();
    void phoneLoginTapped();
    void accountLoginTapped();
    void vkLoginTapped();
    void facebookLoginTapped();
    void reservedLoginTapped();

  private:
    void customerServiceTapped();
    void showAgreementDocuments();

    std::vector<std::shared_ptr<platform::ui::View>> loginMethodViews_;
    std::shared_ptr<platform::ui::View> logo_;
    std::shared_ptr<platform::ui::StackView> methodRow_;
    std::shared_ptr<platform::ui::Button> customerServiceButton_;
    std::shared_ptr<AgreementCheckLabel> agreementLabel_;
};

}  // namespace sdk
