#include "ui/ball/FloatingBallView.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "core/interfaces/AlertPresenter.h"
#include "foundation/config/ConfigEntry.h"
#include "platform/runtime/JsonLookup.h"
#include "platform/runtime/UserDefaults.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Animator.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "ui/FloatingBallWindow.h"
#include "ui/ImageUtilities.h"
#include "ui/SDKBaseViewController.h"
#include "ui/ScreenTraits.h"
#include "ui/ThemeFactory.h"
#include "ui/UIManager.h"

namespace sdk {
namespace {

using platform::ui::Animation;
using platform::ui::AnimationOptions;
using platform::ui::Color;
using platform::ui::Point;
using platform::ui::Rect;
using platform::ui::Transform;

constexpr double kSnapSeconds = 0.3;
constexpr double kDockedIconAlpha = 0.5;
constexpr double kBadgeSize = 8;
constexpr double kNearZoneScale = 1.2;
constexpr double kInsideZoneScale = 1.3;
// Above the alerts, so the ball stays over every SDK window.
constexpr double kBallWindowLevel = platform::ui::WindowLevel::alert + 1000;

// A point written as "{x, y}", the form the position is stored in.
std::optional<Point> pointOfText(const std::string& text) {
    double x = 0;
    double y = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), " { %lf , %lf %c", &x, &y, &end) != 3 || end != '}' ||
        !std::isfinite(x) || !std::isfinite(y)) {
        return std::nullopt;
    }
    return Point{x, y};
}

AnimationOptions fromCurrentState() {
    AnimationOptions options;
    options.duration = kSnapSeconds;
    options.beginFromCurrentState = true;
    return options;
}

}  // namespace

const std::shared_ptr<FloatingBallView>& FloatingBallView::shared() {
    // Never destroyed: gestures and timers may reach it until the process ends.
    static const auto* const ball =
        new std::shared_ptr<FloatingBallView>(std::make_shared<FloatingBallView>());
    return *ball;
}

FloatingBallView::FloatingBallView() : Control(Rect{}) {
    setAccessibilityId("sdk.floatingBall");
    iconView_ = std::make_shared<platform::ui::ImageView>();
    iconView_->setContentMode(platform::ui::ContentMode::aspectFit);
    iconView_->setUserInteractionEnabled(false);
    addSubview(iconView_);

    badgeView_ = std::make_shared<platform::ui::View>(Rect{{0, 0}, {kBadgeSize, kBadgeSize}});
    badgeView_->setBackgroundColor(Color::systemRed());
    badgeView_->setCornerRadius(kBadgeSize / 2);
    badgeView_->setHidden(true);
    badgeView_->setUserInteractionEnabled(false);
    badgeView_->setAccessibilityId("sdk.floatingBall.badge");

    hideZoneView_ = std::make_shared<platform::ui::View>();
    hideZoneView_->setBackgroundColor(Color::rgba(0, 0, 0, 0.7));
    hideZoneView_->setClipsToBounds(true);
    hideZoneView_->setAlpha(0);
    hideZoneView_->setCornerRadius(20);
    hideZoneView_->setUserInteractionEnabled(false);
    hideZoneView_->setAccessibilityId("sdk.floatingBall.hideZone");
    hideZoneLabel_ = std::make_shared<platform::ui::Label>(Rect{{0, 0}, {80, 40}});
    hideZoneLabel_->setNumberOfLines(0);
    hideZoneLabel_->setTextColor(Color::white());
    hideZoneLabel_->setTextAlignment(platform::ui::TextAlignment::center);
    hideZoneLabel_->setFont(platform::ui::Font::system(14));
    hideZoneView_->addSubview(hideZoneLabel_);

    auto pan = std::make_shared<platform::ui::PanGestureRecognizer>(
        lifetime_.guard([this](platform::ui::GestureRecognizer& recognizer) {
            handlePan(static_cast<platform::ui::PanGestureRecognizer&>(recognizer));
        }));
    addGestureRecognizer(std::move(pan));
    onTap(lifetime_.guard([this] { handleTap(); }));

    orientationObserver_ = platform::NotificationCenter::shared().addObserver(
        platform::ui::orientationDidChangeNotification,
        lifetime_.guard([this](const nlohmann::json&) {
            if (isShown()) {
                updateGeometry();
                layoutHideZone();
                snap(true);
            }
        }));
}

FloatingBallView::~FloatingBallView() = default;

void FloatingBallView::show(TapHandler onTap) {
    tapHandler_ = std::move(onTap);
    showWithImage(ImageUtilities::sdkImageNamed(ThemeFactory::style().floatingBallImageName),
                  ThemeFactory::floatingBallIconURL());
}

void FloatingBallView::showWithImage(std::shared_ptr<const platform::ui::Image> image,
                                     std::optional<std::string> iconURL) {
    platform::assertMainThread();
    iconImage_ = std::move(image);
    iconURL_ = std::move(iconURL);
    iconView_->setImage(iconImage_);
    loadIcon();
    if (!ballWindow_) {
        buildWindow();
        updateGeometry();
        restorePosition();
        layoutHideZone();
        // Badge data that came while the ball was hidden shows now.
        applyBadge();
    }
    ballWindow_->setHidden(false);
    snap(true);
    startIdleTimer();
}

void FloatingBallView::loadIcon() {
    if (!iconURL_ || !ThemeFactory::isURLString(*iconURL_)) {
        return;
    }
    ThemeFactory::dataSource().loadImage(
        *iconURL_,
        lifetime_.guard([this, url = *iconURL_](std::shared_ptr<const platform::ui::Image> loaded) {
            // A later show may have asked for another picture meanwhile.
            if (loaded && iconURL_ == url) {
                iconImage_ = std::move(loaded);
                iconView_->setImage(iconImage_);
            }
        }));
}

void FloatingBallView::buildWindow() {
    // Read here, not at creation: the ball is made before the configuration can be read.
    hideZoneLabel_->setText(entryText(ThemeFactory::texts().hideZoneText));
    ballWindow_ = std::make_shared<FloatingBallWindow>(platform::ui::Screen::shared().bounds());
    ballWindow_->setBackgroundColor(Color::clear());
    ballWindow_->setClipsToBounds(true);
    ballWindow_->setLevel(kBallWindowLevel);
    ballWindow_->setRootViewController(std::make_shared<SDKBaseViewController>());
    setFrame({{0, 0}, {FloatingBallLayout::kBallSize, FloatingBallLayout::kBallSize}});
    iconView_->setFrame(bounds());
    addSubview(badgeView_);
    ballWindow_->addSubview(shared_from_this());
    ballWindow_->addSubview(hideZoneView_);
}

void FloatingBallView::hide() {
    platform::assertMainThread();
    if (!ballWindow_) {
        return;
    }
    idleTimer_.cancel();
    platform::ui::Animator::shared().removeAll(*this);
    ballWindow_->setHidden(true);
    removeFromSuperview();
    hideZoneView_->removeFromSuperview();
    ballWindow_.reset();
}

void FloatingBallView::updateGeometry() {
    auto& screen = platform::ui::Screen::shared();
    platform::ui::Window* key = UIManager::shared().keyWindow();
    const auto safeArea = key ? key->safeAreaInsets() : screen.profile().safeAreaInsets();
    const auto insets = FloatingBallLayout::edgeInsets(ScreenTraits::hasNotch(),
                                                       screen.profile().orientation, safeArea);
    layout_.movableFrame = screen.bounds().inset(insets);
}

void FloatingBallView::restorePosition() {
    const auto key = entryText(ThemeFactory::style().floatingBallPositionKey);
    const auto stored =
        key.empty() ? std::nullopt : platform::UserDefaults::standard().getString(key);
    const auto point = stored ? pointOfText(*stored) : std::nullopt;
    // A stored point is used as it is, even off the screen: the first snap brings it back.
    setCenter(point.value_or(layout_.defaultCentre()));
}

void FloatingBallView::layoutHideZone() {
    const auto& screen = platform::ui::Screen::shared();
    hideZoneLayout_ =
        HideZoneLayout::forScreen(screen.bounds().size, screen.profile().isLandscape());
    hideZoneView_->setTransform(Transform::identity());
    hideZoneView_->setFrame(hideZoneLayout_.frame);
    hideZoneView_->setCornerRadius(hideZoneLayout_.cornerRadius);
    hideZoneLabel_->setCenter(hideZoneLayout_.labelCentre);
}

void FloatingBallView::snap(bool animated) {
    if (animated && isAnimating_) {
        return;
    }
    const BallEdge edge = layout_.nearestEdge(center());
    const Point target = layout_.restingCentre(edge, center());
    const double distance = std::hypot(center().x - target.x, center().y - target.y);
    if (edge == currentEdge_ && distance < FloatingBallLayout::kRestTolerance) {
        return;
    }
    currentEdge_ = edge;
    docked_ = false;
    isAnimating_ = true;
    Animation::run(
        animated ? kSnapSeconds : 0,
        [&] {
            setCenter(target);
            badgeView_->setCenter(layout_.badgeCentre(edge));
        },
        lifetime_.guard([this](bool) { isAnimating_ = false; }));
}

void FloatingBallView::startIdleTimer() {
    idleTimer_.cancel();
    if (idleInterval_.count() > 0) {
        idleTimer_ = platform::MainLoop::shared().schedule(idleInterval_,
                                                           lifetime_.guard([this] { dock(); }));
    }
}

void FloatingBallView::dock() {
    docked_ = true;
    const Point docked = layout_.dockedCentre(currentEdge_, center());
    Animation::run(kSnapSeconds, [&] {
        iconView_->setAlpha(kDockedIconAlpha);
        setCenter(docked);
    });
}

void FloatingBallView::handlePan(platform::ui::PanGestureRecognizer& pan) {
    using State = platform::ui::GestureRecognizer::State;
    if (isAnimating_) {
        return;
    }
    switch (pan.state()) {
        case State::began:
            dragStartCenter_ = center();
            iconView_->setAlpha(1);
            docked_ = false;
            idleTimer_.cancel();
            isNearHideZone_ = false;
            isInsideHideZone_ = false;
            platform::ui::Animator::shared().removeAll(*this);
            platform::ui::Animator::shared().removeAll(*hideZoneView_);
            hideZoneView_->setAlpha(0);
            hideZoneView_->setTransform(Transform::identity());
            break;
        case State::changed:
            dragChanged(layout_.clamp(dragStartCenter_ + pan.translationIn(this)));
            break;
        case State::ended:
        case State::cancelled:
            dragEnded();
            break;
        default:
            break;
    }
}

void FloatingBallView::dragChanged(Point centre) {
    setCenter(centre);
    const bool near = hideZoneLayout_.nearArea.contains(centre);
    if (near != isNearHideZone_) {
        isNearHideZone_ = near;
        Animation::run(fromCurrentState(), [&] {
            hideZoneView_->setAlpha(near ? 1 : 0);
            hideZoneView_->setTransform(near ? Transform::scale(kNearZoneScale)
                                             : Transform::identity());
        });
    }
    const bool inside = hideZoneLayout_.frame.contains(centre);
    if (inside != isInsideHideZone_) {
        isInsideHideZone_ = inside;
        if (inside) {
            hideZoneImpact_.prepare();
            hideZoneImpact_.impactOccurred();
        }
        Animation::run(fromCurrentState(), [&] {
            hideZoneView_->setTransform(
                Transform::scale(inside ? kInsideZoneScale : kNearZoneScale));
        });
    }
}

void FloatingBallView::dragEnded() {
    Animation::run(kSnapSeconds, [&] {
        hideZoneView_->setAlpha(0);
        hideZoneView_->setTransform(Transform::identity());
    });
    const bool release = isInsideHideZone_;
    isNearHideZone_ = false;
    isInsideHideZone_ = false;
    auto alerts = release ? AlertPresenter::installed() : nullptr;
    if (!alerts) {
        snap(true);
        startIdleTimer();
        return;
    }
    const auto& texts = ThemeFactory::texts();
    alerts->showAlert("", entryText(texts.hideBallAlertMessage),
                      {entryText(texts.cancelButtonTitle), entryText(texts.okButtonTitle)},
                      lifetime_.guard([this](int index) {
                          if (index == 1) {
                              hide();
                          } else {
                              snap(true);
                              startIdleTimer();
                          }
                      }));
}

void FloatingBallView::setBadgeInfo(const nlohmann::json& info) {
    badgeInfo_ = info;
    if (isShown()) {
        applyBadge();
    }
}

bool FloatingBallView::isBadgeVisible() const {
    return !badgeView_->isHidden();
}

void FloatingBallView::applyBadge() {
    const auto& style = ThemeFactory::style();
    const auto status = platform::textAt(badgeInfo_, entryText(style.badgeStatusKey));
    if (!status) {
        return;
    }
    const auto is = [&](const std::optional<std::string>& entry) {
        return entry && !entry->empty() && *status == *entry;
    };
    if (is(style.badgeShowStatus) || is(style.badgeClearOnTapStatus)) {
        badgeView_->setHidden(false);
    } else if (is(style.badgeHideStatus)) {
        badgeView_->setHidden(true);
    }
}

void FloatingBallView::handleTap() {
    const auto& style = ThemeFactory::style();
    if (badgeInfo_.is_object()) {
        const auto link = platform::textAt(badgeInfo_, entryText(style.badgeTapValueKey));
        const auto status = platform::textAt(badgeInfo_, entryText(style.badgeStatusKey));
        if (tapHandler_) {
            tapHandler_(link.value_or(""));
        }
        if (status && style.badgeClearOnTapStatus && *status == *style.badgeClearOnTapStatus) {
            badgeView_->setHidden(true);
            badgeInfo_ = nlohmann::json();
        }
        return;
    }
    if (tapHandler_) {
        tapHandler_("");
    }
}

}  // namespace sdk
