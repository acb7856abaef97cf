#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/Error.h"

namespace platform::ui {
class GtkWindowBackend;
class ViewController;
class Window;
}  // namespace platform::ui

namespace engine {

// Where the game's screen shows: a GTK window when a display is present and wanted, else only
// the in-memory screen (which screenshots still capture). Main thread.
class GameDisplay {
  public:
    // What the player does to the window.
    struct WindowEvents {
        std::function<void()> focused;
        std::function<void()> unfocused;
        std::function<void()> minimized;
        std::function<void()> restored;
        std::function<void()> closed;
        // Once, when the window has drawn the game's screen for the first time.
        std::function<void()> firstFrame;
    };

    GameDisplay();
    ~GameDisplay();
    GameDisplay(const GameDisplay&) = delete;
    GameDisplay& operator=(const GameDisplay&) = delete;

    // The game's window, hidden until show(); ask the app which orientations it allows first.
    platform::ui::Window& window() { return *window_; }

    // Turns the screen to landscape when the mask allows no portrait orientation, opens the GTK
    // window (with the title) unless headless or no display answers, and shows the root
    // controller.
    void show(std::shared_ptr<platform::ui::ViewController> root, unsigned orientationMask,
              bool headless, const std::string& title, WindowEvents events);
    bool hasWindow() const;

    // The whole screen as a PNG file.
    bool writeScreenshot(const std::filesystem::path& path, platform::Error* error);

  private:
    struct Signals;

    std::shared_ptr<platform::ui::Window> window_;
    std::unique_ptr<platform::ui::GtkWindowBackend> backend_;
    std::unique_ptr<Signals> signals_;
};

}  // namespace engine
