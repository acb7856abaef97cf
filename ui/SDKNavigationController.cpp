#include "ui/SDKNavigationController.h"

#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "ui/BasePanelViewController.h"

namespace sdk {

namespace {

void setBackButtonHidden(platform::ui::ViewController* controller, bool hidden) {
    if (auto* panel = dynamic_cast<BasePanelViewController*>(controller)) {
        panel->backButton().setHidden(hidden);
    }
}

}  // namespace

SDKNavigationController::SDKNavigationController(std::shared_ptr<platform::ui::ViewController> root)
    : NavigationController(root) {
    setBackButtonHidden(root.get(), true);
}

void SDKNavigationController::viewDidLoad() {
    NavigationController::viewDidLoad();
    view()->setBackgroundColor(platform::ui::Color::black().withAlpha(0.3));
}

void SDKNavigationController::push(std::shared_ptr<platform::ui::ViewController> controller,
                                   bool animated) {
    setBackButtonHidden(controller.get(), viewControllers().empty());
    NavigationController::push(std::move(controller), animated);
}

void SDKNavigationController::touchesBegan(const platform::ui::Touch& touch) {
    platform::ui::ViewController* top = topViewController();
    const auto& panel = top ? top->viewIfLoaded() : nullptr;
    if (!panel || panel->pointInside(touch.locationIn(panel.get()))) {
        NavigationController::touchesBegan(touch);
        return;
    }
    if (auto* screen = dynamic_cast<BasePanelViewController*>(top)) {
        screen->touchOutsidePanel(touch);
    }
}

}  // namespace sdk
