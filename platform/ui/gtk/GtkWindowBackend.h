#pragma once

#include <memory>
#include <string>

typedef struct _GtkWidget GtkWidget;

namespace platform::ui {

class Window;

// Shows the screen in a GTK 3 window: one transparent drawing layer per
// visible window, stacked by level over a black base, redrawn where damaged
// on the window's next frame. Frames are drawn only while something changes
// or moves (Screen::requestFrame), so a still screen wakes nothing. Mouse
// presses, drags and releases become touches; typed characters, Backspace and
// Return go to the first responder. Native views
// (web views) are moved into their window's layer at their frames.
class GtkWindowBackend {
  public:
    // Opens the window sized to the screen's profile; isOpen() is false when
    // GTK has no display.
    explicit GtkWindowBackend(const std::string& title = "Game");
    ~GtkWindowBackend();
    GtkWindowBackend(const GtkWindowBackend&) = delete;
    GtkWindowBackend& operator=(const GtkWindowBackend&) = delete;

    bool isOpen() const;
    GtkWidget* toplevel() const;

    // Brings layers, damage and native views up to date now (also done on
    // each frame of the window's clock while frames are drawn).
    void sync();

    // Inspection for tests.
    int layerCount() const;
    // Whether the window's frame clock is asked for frames.
    bool isDrawingFrames() const;
    // The layer's container (a GtkFixed) of a window, or null.
    GtkWidget* layerOf(const Window* window) const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui
