/*
 * Collects rectangles in a cairo region that this object owns, and hands them out as a list that
 * covers their union. The region pointer is replaced on clearing and released in the destructor.
 */
#include "platform/ui/DirtyRegion.h"

#include <cairo.h>

namespace platform::ui {

DirtyRegion::DirtyRegion() : region_(cairo_region_create()) {}

DirtyRegion::~DirtyRegion() {
    cairo_region_destroy(region_);
}

void DirtyRegion::add(const Rect& rect) {
    // The casts drop fractions, so a rectangle without whole edges would lose part of its area.
    cairo_rectangle_int_t whole{static_cast<int>(rect.x()), static_cast<int>(rect.y()),
                                static_cast<int>(rect.width()), static_cast<int>(rect.height())};
    cairo_region_union_rectangle(region_, &whole);
}

bool DirtyRegion::isEmpty() const {
    return cairo_region_is_empty(region_);
}

// Overlaps come out once: adding the same rectangle twice yields one. The list can differ from the
// rectangles that were added.
std::vector<Rect> DirtyRegion::take() {
    std::vector<Rect> out;
    int n = cairo_region_num_rectangles(region_);
    for (int i = 0; i < n; ++i) {
        cairo_rectangle_int_t r;
        cairo_region_get_rectangle(region_, i, &r);
        out.push_back({double(r.x), double(r.y), double(r.width), double(r.height)});
    }
    clear();
    return out;
}

void DirtyRegion::clear() {
    cairo_region_destroy(region_);
    region_ = cairo_region_create();
}

}  // namespace platform::ui
