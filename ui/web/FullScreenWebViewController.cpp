#include "ui/web/FullScreenWebViewController.h"

#include <numbers>

#include "core/interfaces/FloatingBallPresenter.h"
#include "core/interfaces/ScreenPresenter.h"
#include "core/interfaces/WebBridgeHost.h"
#include "foundation/config/ConfigEntry.h"
#include "foundation/config/EmptyValue.h"
#include "foundation/config/SDKConfig.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "ui/ColorUtilities.h"
#include "ui/ImageUtilities.h"
#include "ui/ScreenTraits.h"
#include "ui/ThemeFactory.h"
#include "ui/UIManager.h"

namespace sdk {
namespace {

using platform::ui::Rect;
using platform::ui::Size;

constexpr double kSlideDuration = 0.3;
constexpr double kPadCornerRadius = 5;
// Room for the home indicator beside a landscape panel on a notched phone.
constexpr double kLandscapeNotchGap = 5;

// The ball comes back with the handler it has after a login: a menu entry's page, or the portal.
void showFloatingBall() {
    auto ball = FloatingBallPresenter::installed();
    if (!ball) {
        return;
    }
    ball->show([](const std::string& url) {
        auto screens = ScreenPresenter::installed();
        auto host = WebBridgeHost::installed();
        if (!screens || !host) {
            return;
        }
        const std::string page = isEmptyText(url) ? entryText(host->portalURL()) : url;
        screens->showScreen(ScreenType::fullScreenWeb, page, host->screenDelegate());
    });
}

}  // namespace

Size FullScreenWebViewController::panelSize(const platform::ui::DeviceProfile& device,
                                            double length, bool hasNotch) {
    const Size screen = device.screenSize();
    if (device.isPad()) {
        return {length, length};
    }
    if (device.isLandscape()) {
        if (!hasNotch) {
            return {length, screen.height};
        }
        const bool homeOnRight = device.orientation == platform::ui::Orientation::landscapeRight;
        return {homeOnRight ? device.safeAreaInsets().left + length : length + kLandscapeNotchGap,
                screen.height};
    }
    return {screen.width, length + (hasNotch ? device.safeAreaInsets().bottom : 0)};
}

void FullScreenWebViewController::viewDidLoad() {
    if (const auto* url = std::get_if<std::string>(&parameter())) {
        setUrlString(*url);
    }
    WebViewController::viewDidLoad();
    const auto hex = ThemeFactory::fullScreenWebBackgroundHex();
    const auto color = hex ? ColorUtilities::colorWithHexString(*hex) : std::nullopt;
    view()->setBackgroundColor(color.value_or(platform::ui::Color::white()));
    view()->setCornerRadius(0);
    if (auto ball = FloatingBallPresenter::installed()) {
        ball->hide();
    }
    strip_ = std::make_shared<platform::ui::View>();
    strip_->setBackgroundColor(platform::ui::Color::white());
    sideImage_ = std::make_shared<platform::ui::ImageView>();
    sideImage_->setImage(
        ImageUtilities::sdkImageNamed(SDKConfig::shared().strings().sideImageName));
    view()->addSubview(strip_);
    view()->addSubview(sideImage_);
    // The strip and picture stand outside the panel's bounds.
    view()->setClipsToBounds(false);
}

void FullScreenWebViewController::viewWillAppear(bool animated) {
    WebViewController::viewWillAppear(animated);
    const platform::ui::DeviceProfile& device = platform::ui::Screen::shared().profile();
    const UIStyleConfig& style = ThemeFactory::style();
    const double length = ThemeFactory::fullScreenWebPanelLength();
    const Size size = panelSize(device, length, ScreenTraits::hasNotch());
    const Size screen = device.screenSize();
    const double gap = style.elementGap;
    if (device.isLandscape()) {
        view()->setFrame({0, (screen.height - size.height) / 2, size.width, size.height});
        strip_->setFrame({size.width, 0, gap, size.height});
        sideImage_->setFrame({size.width + gap, (size.height - style.sideImageWidth) / 2,
                              style.sideImageHeight, style.sideImageWidth});
        sideImage_->setTransform(platform::ui::Transform::rotation(std::numbers::pi / 2));
        webViewHost()->setFrame({size.width - length, 0, length, size.height});
        if (device.isPad()) {
            strip_->setCornerRadii({0, kPadCornerRadius, kPadCornerRadius, 0});
        }
    } else {
        view()->setFrame({(screen.width - size.width) / 2, screen.height - size.height, size.width,
                          size.height});
        strip_->setFrame({0, -gap, size.width, gap});
        sideImage_->setFrame({(size.width - style.sideImageWidth) / 2, -gap - style.sideImageHeight,
                              style.sideImageWidth, style.sideImageHeight});
        sideImage_->setTransform(platform::ui::Transform::identity());
        webViewHost()->setFrame({0, 0, size.width, length});
        if (device.isPad()) {
            strip_->setCornerRadii({kPadCornerRadius, kPadCornerRadius, 0, 0});
        }
    }
    view()->setAutoresizingMask(platform::ui::autoresizeNone);
    // The web view follows its place in the window at the next layout pass.
    webViewHost()->setNeedsLayout();
}

void FullScreenWebViewController::viewWillDisappear(bool animated) {
    WebViewController::viewWillDisappear(animated);
    const auto& ball = SDKConfig::shared().featureSwitches().floatingBall;
    if (ThemeFactory::currentAccountName() && ball && ball->ballEnabled) {
        showFloatingBall();
    }
}

void FullScreenWebViewController::touchesBegan(const platform::ui::Touch& touch) {
    WebViewController::touchesBegan(touch);
    slideAwayAndClose();
}

void FullScreenWebViewController::touchOutsidePanel(const platform::ui::Touch& touch) {
    WebViewController::touchOutsidePanel(touch);
    slideAwayAndClose();
}

void FullScreenWebViewController::slideAwayAndClose() {
    if (closing_) {
        return;
    }
    closing_ = true;
    const bool landscape = platform::ui::Screen::shared().profile().isLandscape();
    const Size size = view()->size();
    const auto panel = view();
    platform::ui::Animation::run(
        kSlideDuration,
        [panel, landscape, size] {
            panel->setTransform(landscape ? platform::ui::Transform::translation(-size.width, 0)
                                          : platform::ui::Transform::translation(0, size.height));
        },
        lifetime().guard([this](bool) {
            const platform::ui::ViewController* root = navigationController();
            UIManager::shared().closeWindowOfViewController(root ? root : this);
        }));
}

}  // namespace sdk
