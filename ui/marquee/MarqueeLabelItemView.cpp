/*
 * Builds the one-line text item of a marquee and dresses it from a push message. The constructor
 * makes one transparent label, and setModel refills that same label each time it is called. Both
 * colours go through colourOr, which falls from the message's value to the configured one and then
 * to a fixed colour. Layout runs separately and places the label from the current bounds.
 */
#include "ui/marquee/MarqueeLabelItemView.h"

#include <utility>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/ui/Label.h"
#include "ui/ColorUtilities.h"
#include "ui/ThemeFactory.h"

namespace sdk {
namespace {

constexpr double kCornerRadius = 2;

// The message's colour, or (with one log line) the configured one, else the fallback.
platform::ui::Color colourOr(const std::optional<std::string>& text,
                             const std::optional<std::string>& configured,
                             platform::ui::Color fallback) {
    if (auto colour = ColorUtilities::colorWithStrictHexString(text)) {
        return *colour;
    }
    // Reached when the message's colour is missing as well as when it does not parse, so a message
    // without a colour also leaves a log line.
    SDK_LOG(LogLevels::kError, SDKConfig::shared().strings().marqueeColourLogText,
            text.value_or(""));
    return ColorUtilities::colorWithStrictHexString(configured).value_or(fallback);
}

}  // namespace

MarqueeLabelItemView::MarqueeLabelItemView() {
    setBackgroundColor(platform::ui::Color::clear());
    setClipsToBounds(true);
    messageLabel_ = std::make_shared<platform::ui::Label>();
    messageLabel_->setBackgroundColor(platform::ui::Color::clear());
    messageLabel_->setUserInteractionEnabled(false);
    addSubview(messageLabel_);
}

void MarqueeLabelItemView::setModel(PushMessageModel model) {
    model_ = std::move(model);
    const auto& style = ThemeFactory::style();
    messageLabel_->setText(entryText(model_.text));
    messageLabel_->setFont(platform::ui::Font::system(model_.fontSize));
    messageLabel_->setTextColor(
        colourOr(model_.textColor, style.marqueeDefaultTextColor, platform::ui::Color::white()));
    // The alpha is applied after the colour is chosen, so it also governs a configured or black
    // background.
    setBackgroundColor(colourOr(model_.backgroundColor, style.marqueeDefaultBackgroundColor,
                                platform::ui::Color::black())
                           .withAlpha(model_.backgroundAlpha));
    setCornerRadius(kCornerRadius);
    setNeedsLayout();
}

void MarqueeLabelItemView::layoutSubviews() {
    MarqueeItemView::layoutSubviews();
    // Only the left side is inset: in an item 108 wide the label starts at 4 and is 104 wide.
    messageLabel_->setFrame({{kLeftInset, 0}, {bounds().width() - kLeftInset, bounds().height()}});
}

}  // namespace sdk
