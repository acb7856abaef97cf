#pragma once

#include <string>

#include "platform/runtime/Error.h"
#include "platform/runtime/MainLoop.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ScreenRenderer.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::ui {

class Screen;
class View;

// Drives the screen without a display, as a person would: taps, drags,
// typing and the passing of time (on the main loop's test clock), and
// renders what the screen shows into an image. Every input runs layout
// first and the main loop's ready work afterwards.
class HeadlessDriver {
  public:
    explicit HeadlessDriver(const DeviceProfile& profile = DeviceProfile::notchedPhone());
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    Screen& screen();

    // scale <= 0: the device's own scale.
    cairo_surface_t* render(double scale = 0);
    bool writePng(const std::string& path, double scale = 0, Error* error = nullptr);
    double lastRedrawnArea() const { return renderer_.lastRedrawnArea(); }

    void tap(Point screenPoint);
    void tap(const View& view);
    // Taps the view with that accessibility id; false when none is shown.
    bool tapById(const std::string& accessibilityId);
    void touchDown(Point screenPoint);
    void touchMove(Point screenPoint);
    void touchUp(Point screenPoint);
    void drag(Point from, Point to, Duration duration = Duration(300), int steps = 10);
    void longPress(Point screenPoint, Duration duration = Duration(800));

    void type(const std::string& text);
    void pressReturn();
    void backspace(int times = 1);

    void advance(Duration by);
    void runUntilIdle();

    // The first view with that id, searching the top window first.
    View* find(const std::string& accessibilityId) const;
    // The screen point at the centre of a view.
    static Point centerOf(const View& view);

  private:
    void prepare();

    ScreenRenderer renderer_;
    bool hadTestClock_ = false;
};

}  // namespace platform::ui
