#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/runtime/NotificationCenter.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace sdk {

// Owns the SDK's windows: every screen and every alert gets a window of its own above the game.
// Windows of screens and alerts form a stack (last = top); windows of detached screens are kept
// apart. Shows and closes may be called from the main thread at any time and take effect on a
// later main-loop turn; a show while the app is not active waits for the app to become active.
// Main thread only.
class UIManager {
  public:
    static constexpr double windowLevel = platform::ui::WindowLevel::statusBar + 100;

    static UIManager& shared();

    // The game's window: the lowest visible window below the SDK's level, or nothing.
    platform::ui::Window* appWindow() const;
    platform::ui::Window* keyWindow() const;

    void showViewController(std::shared_ptr<platform::ui::ViewController> controller);
    // A bare view, wrapped in an SDKBaseViewController.
    void showAlertView(std::shared_ptr<platform::ui::View> view);
    void showViewControllerInDetachedWindow(
        std::shared_ptr<platform::ui::ViewController> controller);

    void closeTopWindow();
    // Closes the windows rooted by the controller (stacked or detached), and drops a show of it
    // that has not happened yet.
    void closeWindowOfViewController(const platform::ui::ViewController* controller);
    // Closes the SDK window that holds the view, whichever window is on top.
    void closeWindowContaining(const platform::ui::View& view);
    void closeAllWindows();
    // The completion runs on a later turn when nothing is open, else one second after closing.
    void closeAllWindowsWithCompletion(std::function<void()> completion);

    platform::ui::Window* topWindow() const;
    std::size_t windowCount() const { return windowStack_.size(); }
    std::size_t detachedWindowCount() const { return detachedWindows_.size(); }

    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

  private:
    struct PendingShow {
        std::uint64_t id = 0;
        std::shared_ptr<platform::ui::ViewController> controller;
        bool detached = false;
        platform::ObserverToken activation;
    };

    UIManager() = default;
    void enqueueShow(std::shared_ptr<platform::ui::ViewController> controller, bool detached);
    void runShow(std::uint64_t id);
    void showNow(std::shared_ptr<platform::ui::ViewController> controller, bool detached);
    std::shared_ptr<platform::ui::Window> newWindow(
        std::shared_ptr<platform::ui::ViewController> controller) const;
    void closeWindow(const std::shared_ptr<platform::ui::Window>& window) const;
    // Removes the window from whichever list holds it and closes it.
    bool takeAndClose(const platform::ui::Window* window);

    std::vector<std::shared_ptr<platform::ui::Window>> windowStack_;
    std::vector<std::shared_ptr<platform::ui::Window>> detachedWindows_;
    std::vector<PendingShow> pending_;
    std::uint64_t nextPendingId_ = 1;
};

}  // namespace sdk
