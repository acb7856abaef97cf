#pragma once

typedef struct _cairo_surface cairo_surface_t;

namespace platform::ui {

// Composes the screen's windows into one image, redrawing only what was
// damaged since the last frame: a frame with no change costs nearly nothing.
class ScreenRenderer {
  public:
    ScreenRenderer() = default;
    ~ScreenRenderer();
    ScreenRenderer(const ScreenRenderer&) = delete;
    ScreenRenderer& operator=(const ScreenRenderer&) = delete;

    // Brings the image up to date at a pixel scale and answers it (owned
    // by the renderer, valid until the next call).
    cairo_surface_t* render(double scale);
    void invalidateAll() { full_ = true; }

    // Area redrawn by the last render, in square points.
    double lastRedrawnArea() const { return lastArea_; }

  private:
    cairo_surface_t* surface_ = nullptr;
    double scale_ = 0;
    bool full_ = true;
    double lastArea_ = 0;
};

}  // namespace platform::ui
