/*
 * Feeds simulated input to the shared screen and moves the main loop's test clock, so that
 * gestures and timers run without waiting. Each touch or key call settles pending work and layout
 * through prepare, hands the event to the screen's dispatcher, then runs the loop until idle.
 * Taps, drags and long presses are built from those touch calls. Screen and loop are shared
 * objects, so drivers alive at the same time act on the same state.
 */
#include "platform/ui/HeadlessDriver.h"

#include <cairo.h>

#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace platform::ui {

HeadlessDriver::HeadlessDriver(const DeviceProfile& profile) {
    MainLoop& loop = MainLoop::shared();
    // Must be read before the test clock is switched on, or the destructor could not tell whether
    // this driver switched it.
    hadTestClock_ = loop.usesTestClock();
    loop.useTestClock();
    Screen::shared().reset(profile);
}

HeadlessDriver::~HeadlessDriver() {
    Screen::shared().reset(Screen::shared().profile());
    // A driver created while the test clock was already in use leaves it on for whoever enabled
    // it.
    if (!hadTestClock_) {
        MainLoop::shared().useRealClock();
    }
}

Screen& HeadlessDriver::screen() {
    return Screen::shared();
}

cairo_surface_t* HeadlessDriver::render(double scale) {
    // Ready work runs first so that its effects appear in the picture.
    runUntilIdle();
    return renderer_.render(scale > 0 ? scale : Screen::shared().scale());
}

bool HeadlessDriver::writePng(const std::string& path, double scale, Error* error) {
    cairo_surface_t* surface = render(scale);
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        if (error) {
            *error = Error{"platform.ui.headless", static_cast<long>(status),
                           "cannot write " + path + ": " + cairo_status_to_string(status)};
        }
        return false;
    }
    return true;
}

void HeadlessDriver::prepare() {
    // Ready work may change views, so it runs before layout; events then meet up-to-date frames.
    runUntilIdle();
    Screen::shared().layoutIfNeeded();
}

void HeadlessDriver::touchDown(Point p) {
    prepare();
    Screen::shared().events().touchDown(p);
    runUntilIdle();
}

void HeadlessDriver::touchMove(Point p) {
    prepare();
    Screen::shared().events().touchMove(p);
    runUntilIdle();
}

void HeadlessDriver::touchUp(Point p) {
    prepare();
    Screen::shared().events().touchUp(p);
    runUntilIdle();
}

void HeadlessDriver::tap(Point p) {
    touchDown(p);
    touchUp(p);
}

void HeadlessDriver::tap(const View& view) {
    prepare();
    // The centre is computed after prepare, since layout may move or resize the view.
    tap(centerOf(view));
}

bool HeadlessDriver::tapById(const std::string& accessibilityId) {
    prepare();
    View* view = find(accessibilityId);
    if (!view) {
        return false;
    }
    tap(*view);
    return true;
}

void HeadlessDriver::drag(Point from, Point to, Duration duration, int steps) {
    steps = std::max(1, steps);
    touchDown(from);
    for (int i = 1; i <= steps; ++i) {
        // Time passes before each move, so the moves are spread over the duration: 300 in 10 steps
        // advances 30 before each one.
        advance(duration / steps);
        // Counting from 1 to steps makes the last t exactly 1, so the final move lands on `to`
        // before the finger lifts there.
        double t = double(i) / steps;
        touchMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    touchUp(to);
}

void HeadlessDriver::longPress(Point p, Duration duration) {
    touchDown(p);
    // Advancing with the finger still down lets timers that fall due in that time fire before the
    // touch ends.
    advance(duration);
    touchUp(p);
}

void HeadlessDriver::type(const std::string& text) {
    prepare();
    Screen::shared().events().insertText(text);
    runUntilIdle();
}

void HeadlessDriver::pressReturn() {
    prepare();
    Screen::shared().events().insertReturn();
    runUntilIdle();
}

void HeadlessDriver::backspace(int times) {
    prepare();
    for (int i = 0; i < times; ++i) {
        // The deletions go out back to back; the loop runs once after the last, not between them.
        Screen::shared().events().deleteBackward();
    }
    runUntilIdle();
}

void HeadlessDriver::advance(Duration by) {
    MainLoop::shared().advance(by);
    runUntilIdle();
}

void HeadlessDriver::runUntilIdle() {
    MainLoop::shared().runUntilIdle();
}

View* HeadlessDriver::find(const std::string& accessibilityId) const {
    const auto& windows = Screen::shared().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (View* v = (*it)->findByAccessibilityId(accessibilityId)) {
            return v;
        }
    }
    return nullptr;
}

Point HeadlessDriver::centerOf(const View& view) {
    Rect b = view.bounds();
    Point inWindow = view.convertPointTo(b.center(), nullptr);
    // A view outside a window has no screen position, so its converted point is returned
    // unchanged.
    return view.window() ? view.window()->convertToScreen(inWindow) : inWindow;
}

}  // namespace platform::ui
