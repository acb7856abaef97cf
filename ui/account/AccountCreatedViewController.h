#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "ui/account/AccountPanelViewController.h"

namespace sdk {

// Shows a new guest account's name and password and saves a picture of them to the photo
// library on request. The close button shows only after a save failed.
class AccountCreatedViewController : public AccountPanelViewController {
  public:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    bool isPictureLayout() const { return pictureLayout_; }
    platform::ui::TextField& accountField() const { return *accountField_; }
    platform::ui::TextField& passwordField() const { return *passwordField_; }
    platform::ui::Button& saveButton() const { return *saveButton_; }
    platform::ui::Button& continueButton() const { return *continueButton_; }
    platform::ui::ImageView* appIconView() const { return appIcon_.get(); }
    platform::ui::View& logo() const { return *logo_; }

    // The picture saved: the screen without its bottom inset, at the screen's scale.
    std::optional<std::string> picturePng() const;

  private:
    std::string parameterText(const std::optional<std::string>& key) const;
    std::shared_ptr<platform::ui::TextField> valueField(const std::string& value,
                                                        const std::optional<std::string>& caption);
    void saveTapped();
    void saveFailed();

    bool pictureLayout_ = false;
    std::shared_ptr<platform::ui::ImageView> appIcon_;
    std::shared_ptr<platform::ui::View> logo_;
    std::shared_ptr<platform::ui::Label> hintLabel_;
    std::shared_ptr<platform::ui::TextField> accountField_;
    std::shared_ptr<platform::ui::TextField> passwordField_;
    std::shared_ptr<platform::ui::Button> saveButton_;
    std::shared_ptr<platform::ui::Button> continueButton_;
};

}  // namespace sdk
