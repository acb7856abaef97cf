#pragma once

#include <functional>
#include <memory>

#include "core/interfaces/InstalledInterface.h"
#include "core/interfaces/ScreenType.h"

namespace sdk {

class PanelScreenDelegate;

// Opens and closes the SDK's screens and windows; the UI layer installs it. A type without a
// screen opens nothing. Main thread.
class ScreenPresenter : public InstalledInterface<ScreenPresenter> {
  public:
    virtual ~ScreenPresenter() = default;

    virtual void showScreen(ScreenType type, ScreenParameter parameter,
                            std::weak_ptr<PanelScreenDelegate> delegate) = 0;
    // In a window apart from the stack of screens, which closing the top screen leaves alone.
    virtual void showScreenInDetachedWindow(ScreenType type, ScreenParameter parameter,
                                            std::weak_ptr<PanelScreenDelegate> delegate) = 0;
    virtual void closeTopScreen() = 0;
    virtual void closeAllScreens() = 0;
    // Closes every SDK window; the completion always runs, once the windows are gone.
    virtual void closeAllWindows(std::function<void()> completion) = 0;
};

}  // namespace sdk
