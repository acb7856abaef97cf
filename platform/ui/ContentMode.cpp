/*
 * Computes where content lands for a mode, either by scaling it or by aligning it at its own size;
 * the result may reach outside the bounds, so a caller that wants it cut must clip.
 */
#include "platform/ui/ContentMode.h"

#include <algorithm>

namespace platform::ui {

Rect contentRect(ContentMode mode, Size content, const Rect& bounds) {
    // Leaving early keeps a zero width or height out of the divisions below.
    if (content.isEmpty()) {
        return {};
    }
    double w = content.width, h = content.height;
    switch (mode) {
        case ContentMode::scaleToFill:
            return bounds;
        case ContentMode::aspectFit:
        case ContentMode::aspectFill: {
            // For 200 x 100 content in 100 x 100 bounds at the origin the ratios are 0.5 and 1.
            // Fit takes 0.5 and gives 100 x 50 at y 25; fill takes 1 and gives 200 x 100 at x -50.
            double sx = bounds.width() / w, sy = bounds.height() / h;
            double s = mode == ContentMode::aspectFit ? std::min(sx, sy) : std::max(sx, sy);
            w *= s;
            h *= s;
            return {bounds.midX() - w / 2, bounds.midY() - h / 2, w, h};
        }
        case ContentMode::center:
            return {bounds.midX() - w / 2, bounds.midY() - h / 2, w, h};
        case ContentMode::top:
            return {bounds.midX() - w / 2, bounds.minY(), w, h};
        case ContentMode::bottom:
            return {bounds.midX() - w / 2, bounds.maxY() - h, w, h};
        case ContentMode::left:
            return {bounds.minX(), bounds.midY() - h / 2, w, h};
        case ContentMode::right:
            return {bounds.maxX() - w, bounds.midY() - h / 2, w, h};
    }
    return bounds;
}

}  // namespace platform::ui
