/*
 * Passes the core's requests for alerts, screens, toasts, status messages and loading on to the UI
 * layer's own classes. Calls arrive through the presenter slots that install() fills, and most go
 * straight to one UI call with their arguments moved along. The status message is the one thing
 * the bridge remembers: it is replaced and cleared in tasks posted to the main loop, so those
 * changes happen in the order they were asked for.
 */
#include "app/SDKInterfaceBridge.h"

#include <utility>

#include "app/SessionThemeDataSource.h"
#include "platform/runtime/MainLoop.h"
#include "ui/AlertView.h"
#include "ui/LoadingHUD.h"
#include "ui/ScreenRouter.h"
#include "ui/Toast.h"
#include "ui/UIManager.h"
#include "ui/account/AccountScreens.h"
#include "ui/ball/FloatingBallView.h"
#include "ui/marquee/PushMarqueePresenter.h"

namespace sdk {
namespace {

// The game's window as a view the HUD can sit in; nothing without one.
std::shared_ptr<platform::ui::View> appWindowView() {
    // shared_from_this needs a window already owned by a shared_ptr. The pointer returned shares
    // that ownership, so the window stays alive while a caller holds it.
    platform::ui::Window* window = UIManager::shared().appWindow();
    return window ? window->shared_from_this() : nullptr;
}

}  // namespace

void SDKInterfaceBridge::install() {
    // A function static, so a second install() puts the same bridge back, with its current status
    // message, instead of making a new one.
    static const auto bridge = std::make_shared<SDKInterfaceBridge>();
    AlertPresenter::install(bridge);
    ScreenPresenter::install(bridge);
    FeedbackPresenter::install(bridge);
    FloatingBallPresenter::install(FloatingBallView::shared());
    MarqueePresenter::install(PushMarqueePresenter::shared());
    AccountScreens::registerWithRouter();
    AccountScreens::installPhotoLibraryPrompt();
    SessionThemeDataSource::install();
}

void SDKInterfaceBridge::showAlert(const std::string& title, const std::string& message) {
    AlertView::showWithTitle(title, message, nullptr);
}

void SDKInterfaceBridge::showAlert(const std::string& title, const std::string& message,
                                   std::vector<std::string> buttonTitles,
                                   AlertPresenter::Completion completion) {
    AlertView::showWithTitle(title, message, std::move(buttonTitles), std::move(completion));
}

void SDKInterfaceBridge::showScreen(ScreenType type, ScreenParameter parameter,
                                    std::weak_ptr<PanelScreenDelegate> delegate) {
    ScreenRouter::showScreenWithType(type, std::move(parameter), std::move(delegate));
}

void SDKInterfaceBridge::showScreenInDetachedWindow(ScreenType type, ScreenParameter parameter,
                                                    std::weak_ptr<PanelScreenDelegate> delegate) {
    ScreenRouter::showScreenInDetachedWindowWithType(type, std::move(parameter),
                                                     std::move(delegate));
}

void SDKInterfaceBridge::closeTopScreen() {
    ScreenRouter::closeTopScreen();
}

void SDKInterfaceBridge::closeAllScreens() {
    ScreenRouter::closeAllScreens();
}

void SDKInterfaceBridge::closeAllWindows(std::function<void()> completion) {
    UIManager::shared().closeAllWindowsWithCompletion(std::move(completion));
}

void SDKInterfaceBridge::showToast(const std::string& message, ToastPosition position) {
    // There is no default case, so a position outside these three shows nothing.
    switch (position) {
        case ToastPosition::top:
            Toast::showTop(message);
            break;
        case ToastPosition::center:
            Toast::showCenter(message);
            break;
        case ToastPosition::bottom:
            Toast::showBottom(message);
            break;
    }
}

void SDKInterfaceBridge::showLoading() {
    LoadingHUD::show();
}

void SDKInterfaceBridge::showLoadingWithText(const std::string& text) {
    LoadingHUD::showWithText(text);
}

void SDKInterfaceBridge::hideLoading() {
    LoadingHUD::hide();
}

// Posted like every toast, so a show and a hide keep their order.
void SDKInterfaceBridge::showStatusMessage(const std::string& message) {
    // The task holds a bare this, which is sound for the bridge made in install(), as that one
    // lives until the process ends. The text is copied because the caller's string may be gone
    // when the task runs.
    platform::MainLoop::shared().post([this, message] {
        // At most one status message is kept: showing "A" and then "B" dismisses A before B is
        // made.
        if (statusMessage_) {
            statusMessage_->dismiss();
        }
        statusMessage_ = std::make_shared<Toast>(message, Toast::Position::top);
        statusMessage_->showWithDuration(0);
    });
}

void SDKInterfaceBridge::hideStatusMessage() {
    platform::MainLoop::shared().post([this] {
        // After the reset the pointer is empty, so a second hide, or a hide with nothing shown,
        // does nothing.
        if (statusMessage_) {
            statusMessage_->dismiss();
            statusMessage_.reset();
        }
    });
}

void SDKInterfaceBridge::showLoadingInAppWindow() {
    if (auto window = appWindowView()) {
        LoadingHUD::showInView(std::move(window));
    } else {
        LoadingHUD::show();
    }
}

void SDKInterfaceBridge::hideLoadingInAppWindow() {
    if (auto window = appWindowView()) {
        LoadingHUD::hideInView(std::move(window));
    }
    // Runs even when a window was found. The loading view may have been shown before there was a
    // window, through the plain LoadingHUD::show(), and hideInView on the window alone is not the
    // counterpart of that call.
    LoadingHUD::hide();
}

}  // namespace sdk
