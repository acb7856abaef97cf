#include "ui/Toast.h"

#include <algorithm>
#include <chrono>

#include "platform/ui/Animation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "ui/UIManager.h"

namespace sdk {

using platform::ui::Color;
using platform::ui::Font;
using platform::ui::Rect;
using platform::ui::Transform;

namespace {

constexpr double kLabelSideInset = 16;
constexpr double kLabelTopInset = 10;

struct ToastLook {
    Color background = Color::black().withAlpha(0.85);
    Color text = Color::white();
    Font font = Font::system(14);
    double cornerRadius = 6.0;
};

ToastLook& look() {
    static ToastLook shared;
    return shared;
}

}  // namespace

void Toast::show(const std::string& message, double duration, Position position) {
    platform::MainLoop::shared().post([message, duration, position] {
        auto toast = std::make_shared<Toast>(message, position);
        toast->showWithDuration(duration);
    });
}

void Toast::showTop(const std::string& message) {
    show(message, defaultDuration, Position::top);
}

void Toast::showCenter(const std::string& message) {
    show(message, defaultDuration, Position::center);
}

void Toast::showBottom(const std::string& message) {
    show(message, defaultDuration, Position::bottom);
}

void Toast::setDefaultBackgroundColor(const Color& color) {
    look().background = color;
}

void Toast::setDefaultTextColor(const Color& color) {
    look().text = color;
}

void Toast::setDefaultFont(const Font& font) {
    look().font = font;
}

void Toast::setDefaultCornerRadius(double radius) {
    look().cornerRadius = radius;
}

Toast::Toast(const std::string& message, Position position) : position_(position) {
    setBackgroundColor(Color::clear());
    setUserInteractionEnabled(false);
    setAutoresizingMask(platform::ui::flexibleSize);

    bubble_ = std::make_shared<View>();
    bubble_->setBackgroundColor(look().background);
    bubble_->setCornerRadius(look().cornerRadius);
    bubble_->setClipsToBounds(true);
    addSubview(bubble_);

    label_ = std::make_shared<platform::ui::Label>();
    label_->setText(message);
    label_->setTextColor(look().text);
    label_->setFont(look().font);
    label_->setTextAlignment(platform::ui::TextAlignment::center);
    label_->setNumberOfLines(0);
    bubble_->addSubview(label_);
}

void Toast::layoutSubviews() {
    View::layoutSubviews();
    const double maxBubbleWidth = platform::ui::Screen::shared().bounds().width() - screenMargin;
    const double maxTextWidth = maxBubbleWidth - 2 * kLabelSideInset;
    platform::ui::Size text = label_->sizeThatFits({maxTextWidth, 0});
    text.width = std::min(text.width, maxTextWidth);
    const double width = text.width + 2 * kLabelSideInset;
    const double height = text.height + 2 * kLabelTopInset;

    const Rect area = bounds();
    const platform::ui::EdgeInsets safe = safeAreaInsets();
    double y = area.midY() - height / 2;
    if (position_ == Position::top) {
        y = area.minY() + safe.top + edgeGap;
    } else if (position_ == Position::bottom) {
        y = area.maxY() - safe.bottom - edgeGap - height;
    }
    // The transform of the bubble animates; placing it by centre and bounds leaves it alone.
    bubble_->setBounds({0, 0, width, height});
    bubble_->setCenter({area.midX(), y + height / 2});
    label_->setFrame({kLabelSideInset, kLabelTopInset, text.width, text.height});
}

Transform Toast::hiddenTransform(bool entering) const {
    const double travel = entering ? 100 : bubble_->size().height + 50;
    switch (position_) {
        case Position::top:
            return Transform::translation(0, -travel);
        case Position::bottom:
            return Transform::translation(0, travel);
        case Position::center:
            break;
    }
    return Transform::scale(0.8);
}

void Toast::showWithDuration(double duration) {
    platform::ui::Window* host = UIManager::shared().keyWindow();
    if (!host) {
        return;
    }
    setFrame(host->bounds());
    host->addSubview(shared_from_this());
    layoutIfNeeded();

    setAlpha(0);
    bubble_->setTransform(hiddenTransform(true));
    platform::ui::AnimationOptions options;
    options.duration = 0.3;
    options.timing = platform::ui::TimingFunction::spring(0.7, 0.1);
    platform::ui::Animation::run(options, [this] {
        setAlpha(1);
        bubble_->setTransform(Transform::identity());
    });

    if (duration > 0) {
        // The timer is the toast's own: it cannot fire once the toast is gone.
        dismissTimer_ = platform::MainLoop::shared().schedule(
            std::chrono::milliseconds(static_cast<long>(duration * 1000)), [this] { dismiss(); });
    }
}

void Toast::dismiss() {
    dismissTimer_.cancel();
    if (dismissing_) {
        return;
    }
    dismissing_ = true;
    auto self = shared_from_this();
    platform::ui::Animation::run(
        0.25,
        [this] {
            setAlpha(0);
            bubble_->setTransform(hiddenTransform(false));
        },
        [self](bool) { self->removeFromSuperview(); });
}

}  // namespace sdk
