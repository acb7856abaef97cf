#pragma once

#include <any>
#include <functional>
#include <memory>

#include "core/interfaces/PanelScreenDelegate.h"
#include "platform/ui/Window.h"
#include "ui/SDKNavigationController.h"

namespace sdk {

class BasePanelViewController;

// The numbers by which the other parts of the SDK open its screens.
enum class ScreenType : unsigned {
    loginHome = 0,
    savedAccounts = 1,
    bindPhone = 2,
    fullScreenWeb = 3,
    payMethod = 4,
    changePassword = 5,
    webPage = 6,
    accountCreated = 7,
    accountChooser = 8,
};

// Opens SDK screens by type: a new screen with its delegate and parameter, wrapped in an
// SDKNavigationController, shown in a window of its own by the UI manager. Each screen's
// module registers the maker of its type; a type without a maker opens nothing.
class ScreenRouter {
  public:
    using ScreenMaker = std::function<std::shared_ptr<BasePanelViewController>()>;

    ScreenRouter() = delete;

    // Types above 8 are refused. An empty maker removes the type's screen.
    static void registerScreen(ScreenType type, ScreenMaker maker);

    // Nothing for an unknown type or one without a screen.
    static std::shared_ptr<SDKNavigationController> screenWithType(
        unsigned type, std::any parameter, std::weak_ptr<PanelScreenDelegate> delegate);
    static void showScreenWithType(unsigned type, std::any parameter,
                                   std::weak_ptr<PanelScreenDelegate> delegate);
    static void showScreenWithType(unsigned type, std::weak_ptr<PanelScreenDelegate> delegate);
    static void showScreenInDetachedWindowWithType(unsigned type, std::any parameter,
                                                   std::weak_ptr<PanelScreenDelegate> delegate);

    static platform::ui::Window* keyWindow();
    static void closeTopScreen();
    static void closeAllScreens();
};

}  // namespace sdk
