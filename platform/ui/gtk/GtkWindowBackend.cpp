/*
 * Mirrors the screen's windows as GTK widgets and feeds mouse and key events back into the
 * screen's event dispatcher. A frame request starts a tick callback on the toplevel; each tick
 * lays out the views, matches layers to windows, queues damaged areas and places native widgets.
 * GTK then calls the draw handler, which renders the matching window. The tick removes itself once
 * no frame is wanted and no animation moves. The last placements handed to GTK are remembered, so
 * that unchanged frames cause no new layout.
 */
#include "platform/ui/gtk/GtkWindowBackend.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "platform/ui/Animator.h"
#include "platform/ui/NativeView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace platform::ui {

struct GtkWindowBackend::Impl {
    // One window's widgets: a GtkFixed across the whole overlay, holding the drawing area at the
    // window's frame and any native widgets of that window. The pointers own nothing; the widgets
    // live in GTK's tree.
    struct Layer {
        Window* window = nullptr;
        GtkWidget* fixed = nullptr;
        GtkWidget* area = nullptr;
        // The frame last given to GTK: moving or sizing a child, even to where it is, makes GTK
        // lay out and repaint the whole window.
        std::optional<Rect> placed;
    };

    GtkWidget* toplevel = nullptr;
    GtkWidget* overlay = nullptr;
    std::vector<Layer> layers;
    // The windows in the stacking order last given to GTK.
    std::vector<Window*> stacked;
    // The frame each native widget was last given in its layer.
    std::map<GtkWidget*, Rect> nativePlaced;
    // The frame clock's tick runs only while something changes, so an unchanging screen costs no
    // wake-ups; a change seen during a tick asks for one more.
    guint tickId = 0;
    // Set by requestFrame and cleared at the start of each tick, so a true value after sync means
    // that something asked for a frame during it.
    bool frameWanted = false;
    bool pressed = false;

    // The frame handler and the tick callback both hold a raw pointer to this object, so they go
    // first. Native widgets are then taken out of their layers, because destroying the toplevel
    // destroys whatever is still inside it. Without a toplevel none of this was set up.
    ~Impl() {
        if (toplevel) {
            Screen::shared().setFrameRequestHandler(nullptr);
            if (tickId) {
                gtk_widget_remove_tick_callback(toplevel, tickId);
            }
            for (auto& layer : layers) {
                releaseNativeChildren(layer);
            }
            gtk_widget_destroy(toplevel);
        }
    }

    static gboolean drawBase(GtkWidget*, cairo_t* cr, gpointer) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        return FALSE;
    }

    static gboolean drawLayer(GtkWidget* area, cairo_t* cr, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        // The handler is shared by the areas of all layers, so the window is found by comparing
        // widgets.
        for (auto& layer : self->layers) {
            if (layer.area != area) {
                continue;
            }
            // GTK has painted the layers below into this area already, so the
            // clear parts of this window show them.
            // The area sits at the window's frame; rendering works in screen points.
            Rect f = layer.window->frame();
            cairo_translate(cr, -f.x(), -f.y());
            layer.window->render(cr);
            // The keyboard is drawn after the content of the topmost window, with the same shift,
            // so it too works in screen points.
            const auto& windows = Screen::shared().windows();
            if (!windows.empty() && layer.window == windows.back()) {
                Screen::shared().keyboard().draw(cr);
            }
        }
        return FALSE;
    }

    // The pointer points into the layers vector and is good only until that vector next grows,
    // shrinks or is sorted.
    Layer* find(const Window* w) {
        for (auto& layer : layers) {
            if (layer.window == w) {
                return &layer;
            }
        }
        return nullptr;
    }

    void releaseNativeChildren(Layer& layer) {
        for (NativeView* native : Screen::shared().nativeViews()) {
            auto* widget = static_cast<GtkWidget*>(native->nativeWidget());
            if (widget && gtk_widget_get_parent(widget) == layer.fixed) {
                gtk_container_remove(GTK_CONTAINER(layer.fixed), widget);
            }
        }
    }

    // Brings the layers in line with the screen's window list: drops those whose window has left,
    // makes missing ones, moves changed ones, then restacks. The other sync steps rely on this
    // having run, since they use each layer's window pointer.
    void syncLayers() {
        const auto& windows = Screen::shared().windows();
        for (auto it = layers.begin(); it != layers.end();) {
            // Compares addresses without following them, because the window may already have been
            // destroyed.
            if (std::find(windows.begin(), windows.end(), it->window) == windows.end()) {
                // Native widgets leave before the container is destroyed, or they would be
                // destroyed with it.
                releaseNativeChildren(*it);
                gtk_widget_destroy(it->fixed);
                it = layers.erase(it);
            } else {
                ++it;
            }
        }
        bool created = false;
        for (Window* w : windows) {
            Layer* layer = find(w);
            if (!layer) {
                created = true;
                // The empty placement never equals a frame, so the test below gives a new layer
                // its first position and size.
                Layer made{w, gtk_fixed_new(), gtk_drawing_area_new(), std::nullopt};
                g_signal_connect(made.area, "draw", G_CALLBACK(drawLayer), this);
                gtk_fixed_put(GTK_FIXED(made.fixed), made.area, 0, 0);
                gtk_overlay_add_overlay(GTK_OVERLAY(overlay), made.fixed);
                gtk_widget_show_all(made.fixed);
                layers.push_back(made);
                layer = &layers.back();
                // A new area has nothing drawn yet, so the whole window is marked for redraw;
                // syncDamage queues it later in the same sync.
                w->invalidateAll();
            }
            const Rect f = w->frame();
            if (layer->placed != f) {
                layer->placed = f;
                // Positions are cut to whole pixels while sizes round up, so a width of 320.5 asks
                // for 321 and its last half point has room.
                gtk_fixed_move(GTK_FIXED(layer->fixed), layer->area, static_cast<int>(f.x()),
                               static_cast<int>(f.y()));
                gtk_widget_set_size_request(layer->area, static_cast<int>(std::ceil(f.width())),
                                            static_cast<int>(std::ceil(f.height())));
            }
        }
        // Restacking is skipped while the order stands. Index 0 is the lowest overlay, so windows
        // later in the list end up on top.
        if (created || stacked != windows) {
            stacked = windows;
            for (std::size_t i = 0; i < windows.size(); ++i) {
                gtk_overlay_reorder_overlay(GTK_OVERLAY(overlay), find(windows[i])->fixed,
                                            static_cast<int>(i));
            }
        }
        // Each layer's window is in the list by now, as stale layers were erased above, so both
        // searches succeed.
        std::stable_sort(layers.begin(), layers.end(), [&](const Layer& a, const Layer& b) {
            auto pa = std::find(windows.begin(), windows.end(), a.window);
            auto pb = std::find(windows.begin(), windows.end(), b.window);
            return pa < pb;
        });
    }

    void syncDamage() {
        // Layers appear and vanish as widgets; what else the screen reports
        // (the keyboard) is drawn over the top layer.
        for (const Rect& r : Screen::shared().takeDamage()) {
            for (auto& layer : layers) {
                // Screen damage is shifted into each area's own coordinates: damage at y 300
                // becomes y 200 in a window placed at y 100.
                Rect i =
                    r.offsetBy(-layer.window->frame().x(), -layer.window->frame().y()).integral();
                gtk_widget_queue_draw_area(layer.area, static_cast<int>(i.x()),
                                           static_cast<int>(i.y()), static_cast<int>(i.width()),
                                           static_cast<int>(i.height()));
            }
        }
        for (auto& layer : layers) {
            for (const Rect& r : layer.window->takeDirtyRects()) {
                // Dirty rectangles are already in window coordinates, which match the area's, so
                // no shift is needed.
                Rect i = r.integral();
                gtk_widget_queue_draw_area(layer.area, static_cast<int>(i.x()),
                                           static_cast<int>(i.y()), static_cast<int>(i.width()),
                                           static_cast<int>(i.height()));
            }
        }
    }

    // Puts each native widget into the layer of its view's window. The placements are rebuilt from
    // scratch on each run, so an entry lasts only as long as its widget is on show.
    void syncNativeViews() {
        std::map<GtkWidget*, Rect> stillPlaced;
        for (NativeView* native : Screen::shared().nativeViews()) {
            auto* widget = static_cast<GtkWidget*>(native->nativeWidget());
            if (!widget) {
                continue;
            }
            Layer* layer = native->window() ? find(native->window()) : nullptr;
            GtkWidget* parent = gtk_widget_get_parent(widget);
            // A hidden widget stays in its old parent; only its remembered frame is dropped, by
            // not being copied to stillPlaced.
            if (!layer || !native->isEffectivelyVisible()) {
                gtk_widget_hide(widget);
                continue;
            }
            // The GtkFixed starts at the screen's origin, not the window's, so the window's offset
            // is added: a view at (10, 20) in a window at (0, 100) goes to (10, 120).
            Rect f = native->frameInWindow().offsetBy(native->window()->frame().x(),
                                                      native->window()->frame().y());
            if (parent != layer->fixed) {
                // Removing a widget drops the old container's reference, which could be the last
                // one, so an extra reference holds it until the new container has it.
                g_object_ref(widget);
                if (parent) {
                    gtk_container_remove(GTK_CONTAINER(parent), widget);
                }
                gtk_fixed_put(GTK_FIXED(layer->fixed), widget, static_cast<int>(f.x()),
                              static_cast<int>(f.y()));
                g_object_unref(widget);
                // Forgetting the old frame forces the block below to run, which also sets the size
                // that gtk_fixed_put does not take.
                nativePlaced.erase(widget);
            }
            const auto placed = nativePlaced.find(widget);
            if (placed == nativePlaced.end() || placed->second != f) {
                gtk_fixed_move(GTK_FIXED(layer->fixed), widget, static_cast<int>(f.x()),
                               static_cast<int>(f.y()));
                // Sizes stop at zero because GTK reads -1 as "use the natural size" and does not
                // accept lower values.
                gtk_widget_set_size_request(widget, std::max(0, static_cast<int>(f.width())),
                                            std::max(0, static_cast<int>(f.height())));
            }
            stillPlaced[widget] = f;
            gtk_widget_show(widget);
        }
        // Widgets gone or hidden are placed afresh when they show again.
        nativePlaced = std::move(stillPlaced);
    }

    // The order matters: layout can move frames and mark areas dirty, so it comes before they are
    // read, and layers must exist before damage or native widgets can be assigned to them.
    void sync() {
        Screen::shared().layoutIfNeeded();
        Animator::shared().invalidateAnimatingViews();
        syncLayers();
        syncDamage();
        syncNativeViews();
    }

    void requestFrame() {
        // Set even when a tick is already running, which makes that tick ask for another.
        frameWanted = true;
        if (tickId == 0) {
            tickId = gtk_widget_add_tick_callback(toplevel, Impl::onTick, this, nullptr);
        }
    }

    static gboolean onTick(GtkWidget*, GdkFrameClock*, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        // Cleared before sync, not after, so that a request made during sync is kept and earns one
        // more tick.
        self->frameWanted = false;
        self->sync();
        if (self->frameWanted || Animator::shared().isMoving()) {
            return G_SOURCE_CONTINUE;
        }
        // GTK drops the callback on G_SOURCE_REMOVE. The id must be zero by then, or requestFrame
        // would never add a new one and the destructor would remove a dead one.
        self->tickId = 0;
        return G_SOURCE_REMOVE;
    }

    static gboolean onPress(GtkWidget*, GdkEventButton* e, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        // GTK sends extra double and triple click events besides the plain presses; leaving those
        // out makes a double click two touches.
        if (e->button != 1 || e->type != GDK_BUTTON_PRESS) {
            return FALSE;
        }
        // Layout and layers are brought up to date first, so the touch meets the views where they
        // now belong, even between frames.
        self->sync();
        self->pressed = true;
        Screen::shared().events().touchDown({e->x, e->y});
        return TRUE;
    }

    static gboolean onMotion(GtkWidget*, GdkEventMotion* e, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        // Motion counts as a drag only between a press and its release; plain hovering is left to
        // GTK.
        if (!self->pressed) {
            return FALSE;
        }
        Screen::shared().events().touchMove({e->x, e->y});
        return TRUE;
    }

    static gboolean onRelease(GtkWidget*, GdkEventButton* e, gpointer data) {
        auto* self = static_cast<Impl*>(data);
        // A release with no accepted press before it is ignored, so touchUp follows a touchDown.
        if (e->button != 1 || !self->pressed) {
            return FALSE;
        }
        self->pressed = false;
        Screen::shared().events().touchUp({e->x, e->y});
        return TRUE;
    }

    static gboolean onKey(GtkWidget*, GdkEventKey* e, gpointer) {
        EventDispatcher& events = Screen::shared().events();
        switch (e->keyval) {
            case GDK_KEY_Return:
            case GDK_KEY_KP_Enter:
                events.insertReturn();
                return TRUE;
            case GDK_KEY_BackSpace:
                events.deleteBackward();
                return TRUE;
            default:
                break;
        }
        gunichar c = gdk_keyval_to_unicode(e->keyval);
        // Keys without a character, such as Shift, give 0. Combinations with Control or Alt go
        // back to GTK, so Control+A does not type an "a". Return and Backspace were handled above,
        // whatever the modifiers.
        if (c == 0 || g_unichar_iscntrl(c) || (e->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK))) {
            return FALSE;
        }
        // g_unichar_to_utf8 writes at most six bytes and no terminator; the zeroed buffer supplies
        // it.
        char utf8[8] = {};
        g_unichar_to_utf8(c, utf8);
        events.insertText(utf8);
        return TRUE;
    }
};

GtkWindowBackend::GtkWindowBackend(const std::string& title) : impl_(std::make_unique<Impl>()) {
    // Must come before GTK starts, as it keeps the accessibility bridge from loading. The FALSE
    // leaves a value already in the environment alone.
    g_setenv("NO_AT_BRIDGE", "1", FALSE);
    if (!gtk_init_check(nullptr, nullptr)) {
        // The toplevel stays null here, which is what isOpen reports and what makes sync and the
        // destructor do nothing.
        return;
    }
    Impl& d = *impl_;
    Size size = Screen::shared().bounds().size;
    d.toplevel = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(d.toplevel), title.c_str());
    gtk_window_set_default_size(GTK_WINDOW(d.toplevel), static_cast<int>(size.width),
                                static_cast<int>(size.height));
    gtk_window_set_resizable(GTK_WINDOW(d.toplevel), FALSE);
    // Web views show through drawn layers only on an RGBA, app-painted window.
    gtk_widget_set_app_paintable(d.toplevel, TRUE);
    // The visual has to be chosen before the window is realized, which gtk_widget_show_all brings
    // about further down.
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(gtk_widget_get_screen(d.toplevel))) {
        gtk_widget_set_visual(d.toplevel, rgba);
    }
    d.overlay = gtk_overlay_new();
    GtkWidget* base = gtk_drawing_area_new();
    gtk_widget_set_size_request(base, static_cast<int>(size.width), static_cast<int>(size.height));
    g_signal_connect(base, "draw", G_CALLBACK(Impl::drawBase), nullptr);
    // The base is the overlay's main child and so gives it the screen's size; the layers are laid
    // over it.
    gtk_container_add(GTK_CONTAINER(d.overlay), base);
    gtk_container_add(GTK_CONTAINER(d.toplevel), d.overlay);
    gtk_widget_add_events(d.toplevel, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                          GDK_POINTER_MOTION_MASK | GDK_KEY_PRESS_MASK);
    // The callbacks receive the address of the heap-held Impl, which stays the same until its
    // destructor destroys the toplevel.
    g_signal_connect(d.toplevel, "button-press-event", G_CALLBACK(Impl::onPress), &d);
    g_signal_connect(d.toplevel, "button-release-event", G_CALLBACK(Impl::onRelease), &d);
    g_signal_connect(d.toplevel, "motion-notify-event", G_CALLBACK(Impl::onMotion), &d);
    g_signal_connect(d.toplevel, "key-press-event", G_CALLBACK(Impl::onKey), &d);
    Screen::shared().setFrameRequestHandler([&d] { d.requestFrame(); });
    gtk_widget_show_all(d.toplevel);
    // The first sync builds the layers at once instead of waiting for a tick; the request after it
    // starts the frame clock.
    d.sync();
    d.requestFrame();
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
GtkWindowBackend::~GtkWindowBackend() = default;

bool GtkWindowBackend::isOpen() const {
    return impl_->toplevel != nullptr;
}

GtkWidget* GtkWindowBackend::toplevel() const {
    return impl_->toplevel;
}

void GtkWindowBackend::sync() {
    if (impl_->toplevel) {
        impl_->sync();
    }
}

bool GtkWindowBackend::isDrawingFrames() const {
    return impl_->tickId != 0;
}

// Counts the layers as of the last sync; windows added or removed since are not reflected.
int GtkWindowBackend::layerCount() const {
    return static_cast<int>(impl_->layers.size());
}

GtkWidget* GtkWindowBackend::layerOf(const Window* window) const {
    for (const auto& layer : impl_->layers) {
        if (layer.window == window) {
            return layer.fixed;
        }
    }
    return nullptr;
}

}  // namespace platform::ui
