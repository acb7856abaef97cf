#pragma once

#include <functional>
#include <memory>

#include "core/interfaces/PanelScreenDelegate.h"
#include "core/interfaces/ScreenType.h"
#include "platform/ui/Window.h"
#include "ui/SDKNavigationController.h"

namespace sdk {

class BasePanelViewController;

// Opens SDK screens by type: a new screen with its delegate and parameter, wrapped in an
// SDKNavigationController, shown in a window of its own by the UI manager. Each screen's
// module registers the maker of its type; a type without a maker opens nothing.
class ScreenRouter {
  public:
    using ScreenMaker = std::function<std::shared_ptr<BasePanelViewController>()>;
    // The player's answer on the agreement documents.
    using AgreementHandler = std::function<void(bool agreed)>;
    using SupportScreenMaker =
        std::function<std::shared_ptr<BasePanelViewController>(AgreementHandler handler)>;

    ScreenRouter() = delete;

    // Types above 8 are refused. An empty maker removes the type's screen.
    static void registerScreen(ScreenType type, ScreenMaker maker);

    // Nothing for an unknown type or one without a screen.
    static std::shared_ptr<SDKNavigationController> screenWithType(
        ScreenType type, ScreenParameter parameter, std::weak_ptr<PanelScreenDelegate> delegate);
    static void showScreenWithType(ScreenType type, ScreenParameter parameter,
                                   std::weak_ptr<PanelScreenDelegate> delegate);
    static void showScreenWithType(ScreenType type, std::weak_ptr<PanelScreenDelegate> delegate);
    static void showScreenInDetachedWindowWithType(ScreenType type, ScreenParameter parameter,
                                                   std::weak_ptr<PanelScreenDelegate> delegate);

    // An empty maker removes the screen.
    static void registerSupportScreen(SupportScreen screen, SupportScreenMaker maker);
    // A new screen with its delegate and parameter (for the documents, true shows only the agree
    // button), not wrapped: for pushing onto a screen's stack. Nothing when none is registered.
    static std::shared_ptr<BasePanelViewController> supportScreen(
        SupportScreen screen, ScreenParameter parameter,
        std::weak_ptr<PanelScreenDelegate> delegate, AgreementHandler handler = {});

    static platform::ui::Window* keyWindow();
    static void closeTopScreen();
    static void closeAllScreens();
};

}  // namespace sdk
