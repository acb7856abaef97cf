#pragma once

#include <any>
#include <functional>
#include <memory>

#include "core/interfaces/InstalledInterface.h"

namespace sdk {

class PanelScreenDelegate;

// The numbers by which the core opens the SDK's screens.
namespace ScreenTypes {
inline constexpr unsigned kLoginHome = 0;
inline constexpr unsigned kSavedAccounts = 1;
inline constexpr unsigned kBindPhone = 2;
inline constexpr unsigned kFullScreenWeb = 3;
inline constexpr unsigned kPayMethod = 4;
inline constexpr unsigned kChangePassword = 5;
inline constexpr unsigned kWebPage = 6;
inline constexpr unsigned kAccountCreated = 7;
inline constexpr unsigned kAccountChooser = 8;
}  // namespace ScreenTypes

// Opens and closes the SDK's screens and windows; the UI layer installs it. A type without a
// screen opens nothing. Main thread.
class ScreenPresenter : public InstalledInterface<ScreenPresenter> {
  public:
    virtual ~ScreenPresenter() = default;

    virtual void showScreen(unsigned type, std::any parameter,
                            std::weak_ptr<PanelScreenDelegate> delegate) = 0;
    // In a window apart from the stack of screens, which closing the top screen leaves alone.
    virtual void showScreenInDetachedWindow(unsigned type, std::any parameter,
                                            std::weak_ptr<PanelScreenDelegate> delegate) = 0;
    virtual void closeTopScreen() = 0;
    virtual void closeAllScreens() = 0;
    // Closes every SDK window; the completion always runs, once the windows are gone.
    virtual void closeAllWindows(std::function<void()> completion) = 0;
};

}  // namespace sdk
