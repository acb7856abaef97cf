#include "ui/account/CountdownButton.h"

#include <chrono>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/ConfigFormat.h"
#include "ui/ImageUtilities.h"
#include "ui/ThemeFactory.h"

namespace sdk {

using platform::ui::Color;

CountdownButton::CountdownButton()
    : normalTitle_(entryText(ThemeFactory::texts().sendCodeButtonTitle)) {
    setTitle(normalTitle_, platform::ui::stateNormal);
    setBackgroundImage(ImageUtilities::imageWithColor(ThemeFactory::mainColor()),
                       platform::ui::stateNormal);
    setBackgroundImage(ImageUtilities::imageWithColor(Color::lightGray().withAlpha(0.5)),
                       platform::ui::stateHighlighted);
    setTitleFont(platform::ui::Font::system(16));
    setCornerRadius(2.0);
    setClipsToBounds(true);
    setContentEdgeInsets({0, 5, 0, 5});
    sizeToFit();
    addAction(platform::ui::ControlEvent::touchUpInside, [this](platform::ui::Control&) {
        startCountdown();
        if (sendCodeHandler_) {
            sendCodeHandler_();
        }
    });
}

CountdownButton::~CountdownButton() {
    countdownTimer_.cancel();
}

void CountdownButton::startCountdown() {
    setEnabled(false);
    remainingSeconds_ = duration;
    showRemainingSeconds();
    countdownTimer_ =
        platform::MainLoop::shared().scheduleRepeating(std::chrono::seconds(1), [this] { tick(); });
}

void CountdownButton::stopCountdown() {
    countdownTimer_.cancel();
    setEnabled(true);
    setTitle(normalTitle_, platform::ui::stateNormal);
}

void CountdownButton::tick() {
    --remainingSeconds_;
    if (remainingSeconds_ <= 0) {
        stopCountdown();
    } else {
        showRemainingSeconds();
    }
}

void CountdownButton::showRemainingSeconds() {
    setTitle(ConfigFormat::format("%@(%ld)", {entryText(ThemeFactory::texts().countdownTitlePrefix),
                                              static_cast<long>(remainingSeconds_)}),
             platform::ui::stateDisabled);
}

}  // namespace sdk
