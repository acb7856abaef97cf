#pragma once

#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace platform::ui {

struct ImageComparison {
    bool matches = false;
    long differingPixels = 0;
    std::string message;
};

// Compares an image with a reference PNG, pixel by pixel: a pixel differs
// when any channel is off by more than `tolerance` (0..255). On a mismatch
// (or a missing reference) the actual image and a diff image (differing
// pixels in red over a faded copy) are written to `outputDirectory` as
// <name>.actual.png and <name>.diff.png. With UPDATE_SNAPSHOTS=1 in the
// environment the reference is (re)written from the actual image instead.
ImageComparison compareWithReference(cairo_surface_t* actual, const std::string& referencePath,
                                     const std::string& outputDirectory, int tolerance = 8,
                                     long allowedDifferingPixels = 0);

}  // namespace platform::ui
