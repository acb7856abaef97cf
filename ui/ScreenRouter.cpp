#include "ui/ScreenRouter.h"

#include <array>
#include <map>

#include "ui/BasePanelViewController.h"
#include "ui/UIManager.h"

namespace sdk {

namespace {

constexpr unsigned kTypeCount = 9;

std::array<ScreenRouter::ScreenMaker, kTypeCount>& makers() {
    static std::array<ScreenRouter::ScreenMaker, kTypeCount> table;
    return table;
}

std::map<SupportScreen, ScreenRouter::SupportScreenMaker>& supportMakers() {
    static std::map<SupportScreen, ScreenRouter::SupportScreenMaker> table;
    return table;
}

}  // namespace

void ScreenRouter::registerScreen(ScreenType type, ScreenMaker maker) {
    const auto index = static_cast<unsigned>(type);
    if (index < kTypeCount) {
        makers()[index] = std::move(maker);
    }
}

std::shared_ptr<SDKNavigationController> ScreenRouter::screenWithType(
    ScreenType type, ScreenParameter parameter, std::weak_ptr<PanelScreenDelegate> delegate) {
    const auto index = static_cast<unsigned>(type);
    if (index >= kTypeCount || !makers()[index]) {
        return nullptr;
    }
    std::shared_ptr<BasePanelViewController> screen = makers()[index]();
    if (!screen) {
        return nullptr;
    }
    screen->setDelegate(std::move(delegate));
    screen->setParameter(std::move(parameter));
    return std::make_shared<SDKNavigationController>(std::move(screen));
}

void ScreenRouter::showScreenWithType(ScreenType type, ScreenParameter parameter,
                                      std::weak_ptr<PanelScreenDelegate> delegate) {
    if (auto screen = screenWithType(type, std::move(parameter), std::move(delegate))) {
        UIManager::shared().showViewController(std::move(screen));
    }
}

void ScreenRouter::showScreenWithType(ScreenType type,
                                      std::weak_ptr<PanelScreenDelegate> delegate) {
    showScreenWithType(type, ScreenParameter{}, std::move(delegate));
}

void ScreenRouter::showScreenInDetachedWindowWithType(ScreenType type, ScreenParameter parameter,
                                                      std::weak_ptr<PanelScreenDelegate> delegate) {
    if (auto screen = screenWithType(type, std::move(parameter), std::move(delegate))) {
        UIManager::shared().showViewControllerInDetachedWindow(std::move(screen));
    }
}

void ScreenRouter::registerSupportScreen(SupportScreen screen, SupportScreenMaker maker) {
    if (maker) {
        supportMakers()[screen] = std::move(maker);
    } else {
        supportMakers().erase(screen);
    }
}

std::shared_ptr<BasePanelViewController> ScreenRouter::supportScreen(
    SupportScreen screen, ScreenParameter parameter, std::weak_ptr<PanelScreenDelegate> delegate,
    AgreementHandler handler) {
    const auto found = supportMakers().find(screen);
    if (found == supportMakers().end()) {
        return nullptr;
    }
    std::shared_ptr<BasePanelViewController> made = found->second(std::move(handler));
    if (made) {
        made->setDelegate(std::move(delegate));
        made->setParameter(std::move(parameter));
    }
    return made;
}

platform::ui::Window* ScreenRouter::keyWindow() {
    return UIManager::shared().keyWindow();
}

void ScreenRouter::closeTopScreen() {
    UIManager::shared().closeTopWindow();
}

void ScreenRouter::closeAllScreens() {
    UIManager::shared().closeAllWindows();
}

}  // namespace sdk
