#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/config/AreaCode.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "ui/account/CountryCodePickerViewController.h"

namespace sdk {

// The dial-code button of a phone field: it starts on the locale's country and opens the country
// picker on the screen's navigation stack.
class AreaCodeButton : public platform::ui::Button, public CountryCodePickerDelegate {
  public:
    // The screen whose navigation controller the picker is pushed onto.
    explicit AreaCodeButton(std::weak_ptr<platform::ui::ViewController> presentingController);

    const std::optional<AreaCode>& selectedAreaCode() const { return selectedAreaCode_; }
    void countryCodePickerDidSelect(const AreaCode& areaCode) override;

  private:
    void showTitle();
    void openPicker();

    std::weak_ptr<platform::ui::ViewController> presentingController_;
    std::optional<AreaCode> selectedAreaCode_;
};

// A phone-number input: the dial-code button at the left, the number field filling the rest,
// inside one bordered box.
class PhoneNumberField : public platform::ui::View {
  public:
    // Call after the screen is owned by a shared pointer (from viewDidLoad).
    static std::shared_ptr<PhoneNumberField> withController(
        const std::shared_ptr<platform::ui::ViewController>& controller);

    PhoneNumberField();

    AreaCodeButton& areaCodeButton() const { return *areaCodeButton_; }
    platform::ui::TextField& textField() const { return *textField_; }

    // The dial-code prefix and the selected dial code with every blank removed.
    std::string areaCodeString() const;
    // The area code string and the typed number; empty when nothing visible is typed.
    std::string fullPhoneNumber() const;
    // Nothing but white space typed.
    bool isEmpty() const;

    void layoutSubviews() override;

  private:
    std::shared_ptr<AreaCodeButton> areaCodeButton_;
    std::shared_ptr<platform::ui::TextField> textField_;
};

}  // namespace sdk
