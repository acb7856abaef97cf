/*
 * Keeps one cairo image of the screen and repaints just the parts that changed. A render lays the
 * screen out, gathers damage from the screen and its windows, clips to those rectangles and paints
 * black, then the windows, then the keyboard on top. The image lives on between calls, so pixels
 * outside the clip are those of earlier frames.
 */
#include "platform/ui/ScreenRenderer.h"

#include <cairo.h>

#include <cmath>
#include <vector>

#include "platform/ui/Animator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace platform::ui {

ScreenRenderer::~ScreenRenderer() {
    if (surface_) {
        cairo_surface_destroy(surface_);
    }
}

cairo_surface_t* ScreenRenderer::render(double scale) {
    Screen& screen = Screen::shared();
    // Both steps come before the damage is gathered, so that what they mark can be redrawn in this
    // same frame.
    screen.layoutIfNeeded();
    Animator::shared().invalidateAnimatingViews();

    Rect bounds = screen.bounds();
    // Rounded up so that a partial pixel still has room: 100.25 points at scale 2 need 201 pixels.
    int width = static_cast<int>(std::ceil(bounds.width() * scale));
    int height = static_cast<int>(std::ceil(bounds.height() * scale));
    if (!surface_ || scale != scale_ || cairo_image_surface_get_width(surface_) != width ||
        cairo_image_surface_get_height(surface_) != height) {
        if (surface_) {
            cairo_surface_destroy(surface_);
        }
        // A new surface holds nothing of the earlier frames, so partial damage would not be enough
        // to fill it.
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        scale_ = scale;
        full_ = true;
    }

    std::vector<Rect> rects = screen.takeDamage();
    for (Window* w : screen.windows()) {
        Rect f = w->frame();
        for (const Rect& r : w->takeDirtyRects()) {
            rects.push_back(r.offsetBy(f.x(), f.y()));
        }
    }
    if (full_) {
        rects = {bounds};
        full_ = false;
    }
    lastArea_ = 0;
    if (rects.empty()) {
        return surface_;
    }

    cairo_t* cr = cairo_create(surface_);
    cairo_scale(cr, scale, scale);
    for (const Rect& r : rects) {
        Rect clipped = r.intersection(bounds);
        lastArea_ += clipped.width() * clipped.height();
        cairo_rectangle(cr, clipped.x(), clipped.y(), clipped.width(), clipped.height());
    }
    cairo_clip(cr);
    // SOURCE replaces the old pixels outright; OVER, restored below, lets the windows blend with
    // what lies beneath them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    auto windows = screen.windows();
    for (Window* w : windows) {
        w->render(cr);
    }
    screen.keyboard().draw(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
    return surface_;
}

}  // namespace platform::ui
