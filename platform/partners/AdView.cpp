#include "platform/partners/AdView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace platform::partners {
namespace {

using namespace platform::ui;

constexpr double kCloseSize = 44;
constexpr double kMargin = 16;

}  // namespace

AdView::AdView(const std::string& title, std::function<void()> onClose)
    : window_(std::make_shared<Window>()), countdown_(std::make_shared<Label>()) {
    // Above every window the SDK floats over the game (the floating ball sits at alert + 1000):
    // a full-screen ad covers the whole screen while it plays.
    window_->setLevel(WindowLevel::alert + 2000);
    window_->setBackgroundColor(Color::gray(0.08));

    auto heading = std::make_shared<Label>();
    heading->setText(title);
    heading->setFont(Font::boldSystem(24));
    heading->setTextColor(Color::white());
    heading->setTextAlignment(TextAlignment::center);
    heading->setNumberOfLines(0);
    heading->setAccessibilityId(kTitleId);

    countdown_->setFont(Font::system(17));
    countdown_->setTextColor(Color::lightGray());
    countdown_->setTextAlignment(TextAlignment::center);
    countdown_->setAccessibilityId(kCountdownId);

    auto close = std::make_shared<Button>();
    close->setTitle("\u2715");
    close->setTitleFont(Font::boldSystem(20));
    close->setTitleColor(Color::white());
    close->setBackgroundColor(Color::gray(1, 0.2));
    close->setCornerRadius(kCloseSize / 2);
    close->setAccessibilityId(kCloseId);
    close->onTap(std::move(onClose));

    window_->addSubview(heading);
    window_->addSubview(countdown_);
    window_->addSubview(close);
    window_->setLayoutHandler([heading, countdown = countdown_, close](View& root) {
        const Rect bounds = root.bounds();
        const EdgeInsets safe = root.safeAreaInsets();
        const double width = bounds.size.width - 2 * kMargin;
        close->setFrame({bounds.size.width - safe.right - kMargin - kCloseSize, safe.top + kMargin,
                         kCloseSize, kCloseSize});
        const double middle = bounds.size.height / 2;
        heading->setFrame({kMargin, middle - 80, width, 60});
        countdown->setFrame({kMargin, middle, width, 30});
    });
}

AdView::~AdView() {
    window_->setHidden(true);
}

void AdView::show() {
    window_->makeKeyAndVisible();
    window_->setNeedsLayout();
}

void AdView::hide() {
    window_->setHidden(true);
}

void AdView::showSecondsLeft(int seconds) {
    countdown_->setText("Reward in " + std::to_string(seconds) + " s");
}

void AdView::showRewardEarned(const std::string& rewardText) {
    countdown_->setText("Reward earned: " + rewardText);
}

const std::string& AdView::countdownText() const {
    return countdown_->text();
}

}  // namespace platform::partners
