#pragma once

#include <vector>

#include "platform/ui/Geometry.h"

typedef struct _cairo_region cairo_region_t;

namespace platform::ui {

// The union of the rectangles waiting to be drawn again, in whole points.
class DirtyRegion {
  public:
    DirtyRegion();
    ~DirtyRegion();
    DirtyRegion(const DirtyRegion&) = delete;
    DirtyRegion& operator=(const DirtyRegion&) = delete;

    // `rect` has integral edges (Rect::integral).
    void add(const Rect& rect);
    bool isEmpty() const;
    // The rectangles that make up the region; the region is empty afterwards.
    std::vector<Rect> take();
    void clear();

  private:
    cairo_region_t* region_;
};

}  // namespace platform::ui
