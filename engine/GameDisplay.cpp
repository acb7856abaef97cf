#include "engine/GameDisplay.h"

#include <cairo.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

#include "engine/velmora/HostAppController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/gtk/GtkWindowBackend.h"

namespace engine {

// GTK signal handlers on the toplevel window, disconnected with it.
struct GameDisplay::Signals {
    WindowEvents events;
    GtkWidget* toplevel = nullptr;
    platform::ui::GtkWindowBackend* backend = nullptr;

    static void call(const std::function<void()>& f) {
        if (f) {
            f();
        }
    }
    static gboolean onFocusIn(GtkWidget*, GdkEvent*, gpointer self) {
        call(static_cast<Signals*>(self)->events.focused);
        return FALSE;
    }
    static gboolean onFocusOut(GtkWidget*, GdkEvent*, gpointer self) {
        call(static_cast<Signals*>(self)->events.unfocused);
        return FALSE;
    }
    static gboolean onWindowState(GtkWidget*, GdkEventWindowState* event, gpointer self) {
        if ((event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) != 0) {
            const bool iconified = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
            call(iconified ? static_cast<Signals*>(self)->events.minimized
                           : static_cast<Signals*>(self)->events.restored);
        }
        return FALSE;
    }
    // Runs after the window and its layers have drawn.
    static gboolean onDrawn(GtkWidget*, cairo_t*, gpointer self) {
        auto* signals = static_cast<Signals*>(self);
        if (signals->events.firstFrame && signals->backend->layerCount() > 0) {
            const auto firstFrame = std::move(signals->events.firstFrame);
            signals->events.firstFrame = nullptr;
            firstFrame();
        }
        return FALSE;
    }
    // The game ends instead of GTK destroying the window under it.
    static gboolean onDelete(GtkWidget*, GdkEvent*, gpointer self) {
        call(static_cast<Signals*>(self)->events.closed);
        return TRUE;
    }

    void connect(platform::ui::GtkWindowBackend& windowBackend) {
        backend = &windowBackend;
        GtkWidget* widget = windowBackend.toplevel();
        toplevel = widget;
        g_signal_connect_after(widget, "draw", G_CALLBACK(onDrawn), this);
        g_signal_connect(widget, "focus-in-event", G_CALLBACK(onFocusIn), this);
        g_signal_connect(widget, "focus-out-event", G_CALLBACK(onFocusOut), this);
        g_signal_connect(widget, "window-state-event", G_CALLBACK(onWindowState), this);
        g_signal_connect(widget, "delete-event", G_CALLBACK(onDelete), this);
    }
    ~Signals() {
        if (toplevel != nullptr) {
            g_signal_handlers_disconnect_by_data(toplevel, this);
        }
    }
};

GameDisplay::GameDisplay() : window_(std::make_shared<platform::ui::Window>()) {}

GameDisplay::~GameDisplay() {
    signals_.reset();
    backend_.reset();
}

void GameDisplay::show(std::shared_ptr<platform::ui::ViewController> root, unsigned orientationMask,
                       bool headless, const std::string& title, WindowEvents events) {
    platform::ui::Screen& screen = platform::ui::Screen::shared();
    if ((orientationMask & velmora::interfaceOrientationMaskPortrait) == 0) {
        if ((orientationMask & velmora::interfaceOrientationMaskLandscapeLeft) != 0) {
            screen.setOrientation(platform::ui::Orientation::landscapeLeft);
        } else if ((orientationMask & velmora::interfaceOrientationMaskLandscapeRight) != 0) {
            screen.setOrientation(platform::ui::Orientation::landscapeRight);
        }
    }
    const bool displayPresent =
        std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (!headless && displayPresent) {
        backend_ = std::make_unique<platform::ui::GtkWindowBackend>(title);
        if (backend_->isOpen()) {
            signals_ = std::make_unique<Signals>();
            signals_->events = std::move(events);
            signals_->connect(*backend_);
        } else {
            std::fprintf(stderr, "engine: no display answers; running without a window\n");
            backend_.reset();
        }
    }
    window_->setRootViewController(std::move(root));
    window_->makeKeyAndVisible();
}

bool GameDisplay::hasWindow() const {
    return backend_ != nullptr;
}

bool GameDisplay::writeScreenshot(const std::filesystem::path& path, platform::Error* error) {
    if (backend_) {
        backend_->sync();  // the window takes its damage first; the snapshot redraws everything
    }
    platform::ui::ScreenRenderer renderer;
    cairo_surface_t* surface = renderer.render(platform::ui::Screen::shared().scale());
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        if (error != nullptr) {
            *error = {"engine.display", static_cast<long>(status),
                      "cannot write " + path.string() + ": " + cairo_status_to_string(status)};
        }
        return false;
    }
    return true;
}

}  // namespace engine
