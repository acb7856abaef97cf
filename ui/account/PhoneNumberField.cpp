/*
 * Implements a phone number input made of a dial-code button and a text field that share one
 * border. The button keeps the selected area code, opens the country picker and receives its
 * choice as the picker's delegate. A new choice changes the button's width, so it asks the parent
 * to lay out again and the text field moves along. The number handed to callers is put together
 * from the selection and the typed text on each call.
 */
#include "ui/account/PhoneNumberField.h"

#include <algorithm>
#include <cctype>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/EmptyValue.h"
#include "platform/ui/NavigationController.h"
#include "ui/ColorUtilities.h"
#include "ui/ImageUtilities.h"
#include "ui/ThemeFactory.h"
#include "ui/account/AreaCodes.h"

namespace sdk {

using platform::ui::Color;

namespace {

constexpr double kAreaCodeImageSide = 13;

// The character is taken as unsigned because std::isspace is undefined for negative values, which
// bytes of UTF-8 text can be as plain char.
std::string withoutBlanks(std::string text) {
    std::erase_if(text, [](unsigned char c) { return std::isspace(c) != 0; });
    return text;
}

}  // namespace

// The presenting screen is held weakly, since it owns the field and through it this button.
AreaCodeButton::AreaCodeButton(std::weak_ptr<platform::ui::ViewController> presentingController)
    : presentingController_(std::move(presentingController)) {
    if (auto image = ImageUtilities::sdkImageNamed(ThemeFactory::style().areaCodeButtonImageName)) {
        auto fitted = platform::ui::Image::drawn(
            {kAreaCodeImageSide, kAreaCodeImageSide}, image->scale(), [image](cairo_t* cr) {
                const platform::ui::Size size = image->size();
                // Scales by the tighter side and centres the rest: an image of 26 by 13 gets
                // min(0.5, 1) = 0.5 and is drawn 13 by 6.5, starting 3.25 down. The lower bound of
                // 1 keeps an empty image from dividing by zero.
                const double scale = std::min(kAreaCodeImageSide / std::max(size.width, 1.0),
                                              kAreaCodeImageSide / std::max(size.height, 1.0));
                const double w = size.width * scale;
                const double h = size.height * scale;
                image->draw(cr, {(kAreaCodeImageSide - w) / 2, (kAreaCodeImageSide - h) / 2, w, h});
            });
        setImage(fitted, platform::ui::stateNormal);
        setImage(fitted->withTemplateRendering(), platform::ui::stateHighlighted);
    }
    setImageContentMode(platform::ui::ContentMode::aspectFit);
    setImageTrailing(true);
    // These opposite insets push title and image 3 points each away from one another; each pair
    // adds up to zero.
    setImageEdgeInsets({0, 3, 0, -3});
    setTitleEdgeInsets({0, -3, 0, 3});
    setBackgroundImage(ImageUtilities::imageWithColor(
                           ColorUtilities::lighterColorByPercent(ThemeFactory::mainColor(), 8)),
                       platform::ui::stateNormal);
    setBackgroundImage(ImageUtilities::imageWithColor(Color::lightGray().withAlpha(0.5)),
                       platform::ui::stateHighlighted);
    setTitleFont(platform::ui::Font::system(16));
    setCornerRadii({2.0, 0, 0, 2.0});
    setClipsToBounds(true);
    setContentEdgeInsets({8, 12, 8, 12});

    // Has to be set before showTitle, which reads it.
    selectedAreaCode_ = AreaCodes::forRegion(AreaCodes::all(), AreaCodes::localeRegion());
    showTitle();
    addAction(platform::ui::ControlEvent::touchUpInside,
              [this](platform::ui::Control&) { openPicker(); });
}

void AreaCodeButton::countryCodePickerDidSelect(const AreaCode& areaCode) {
    selectedAreaCode_ = areaCode;
    showTitle();
}

// With no selection the title is the prefix alone. The parent is missing while the constructor
// runs, hence the check.
void AreaCodeButton::showTitle() {
    setTitle(entryText(ThemeFactory::style().dialCodePrefix) +
             (selectedAreaCode_ ? entryText(selectedAreaCode_->areaCode) : std::string()));
    sizeToFit();
    if (superview()) {
        superview()->setNeedsLayout();
    }
}

void AreaCodeButton::openPicker() {
    auto presenting = presentingController_.lock();
    platform::ui::NavigationController* navigation =
        presenting ? presenting->navigationController() : nullptr;
    if (!navigation) {
        return;
    }
    auto picker = std::make_shared<CountryCodePickerViewController>();
    // Needs a button owned by a shared pointer, as withController creates it.
    picker->setPickerDelegate(std::static_pointer_cast<AreaCodeButton>(shared_from_this()));
    navigation->push(picker, false);
}

// The constructor leaves the dial-code button null; it is added here because it needs the screen.
// A field made without this function has no button, which areaCodeString and layoutSubviews allow
// for.
std::shared_ptr<PhoneNumberField> PhoneNumberField::withController(
    const std::shared_ptr<platform::ui::ViewController>& controller) {
    auto field = std::make_shared<PhoneNumberField>();
    field->areaCodeButton_ = std::make_shared<AreaCodeButton>(controller);
    field->addSubview(field->areaCodeButton_);
    return field;
}

PhoneNumberField::PhoneNumberField() {
    setBorder(0.6, ThemeFactory::mainColor());
    setCornerRadius(2.0);
    textField_ = ThemeFactory::phoneField();
    textField_->setBorder(0, Color::clear());
    textField_->setCornerRadii({0, 2.0, 2.0, 0});
    textField_->setClipsToBounds(true);
    addSubview(textField_);
}

std::string PhoneNumberField::areaCodeString() const {
    // The two branches differ in type, so this binds to a temporary copy that lives until the
    // function returns.
    const std::optional<AreaCode>& selected =
        areaCodeButton_ ? areaCodeButton_->selectedAreaCode() : std::nullopt;
    // A code of "1 684" comes out as the prefix followed by "1684"; blanks in the prefix itself
    // stay.
    return entryText(ThemeFactory::style().dialCodePrefix) +
           withoutBlanks(selected ? entryText(selected->areaCode) : std::string());
}

std::string PhoneNumberField::fullPhoneNumber() const {
    // The typed text is appended as it is, including any blanks in it.
    return isEmpty() ? std::string() : areaCodeString() + textField_->text();
}

bool PhoneNumberField::isEmpty() const {
    return isEmptyText(textField_->text());
}

void PhoneNumberField::layoutSubviews() {
    View::layoutSubviews();
    const double height = ThemeFactory::style().fieldHeight;
    double left = 0;
    if (areaCodeButton_) {
        const platform::ui::Size fits = areaCodeButton_->sizeThatFits({0, 0});
        areaCodeButton_->setFrame({0, 0, fits.width, height});
        left = fits.width;
    }
    // A button 70 wide in a field of 260 leaves 190; a field narrower than its button gets 0
    // instead of a negative width.
    textField_->setFrame({left, 0, std::max(0.0, size().width - left), height});
}

}  // namespace sdk
