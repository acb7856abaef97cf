#pragma once

#include <string>

#include "platform/ui/Geometry.h"

namespace platform::ui {

enum class DeviceIdiom { phone, pad };
enum class Orientation { unknown, portrait, portraitUpsideDown, landscapeLeft, landscapeRight };

// The simulated device: its kind, screen size in points (given for
// portrait), pixel scale, and the safe-area insets for each orientation.
struct DeviceProfile {
    DeviceIdiom idiom = DeviceIdiom::phone;
    Size portraitSize{390, 844};
    double scale = 3;
    EdgeInsets portraitSafeArea{47, 0, 34, 0};
    EdgeInsets landscapeSafeArea{0, 47, 21, 47};
    Orientation orientation = Orientation::portrait;

    // A phone with a notch, a phone without one, and a tablet.
    static DeviceProfile notchedPhone();
    static DeviceProfile classicPhone();
    static DeviceProfile pad();
    // By name ("notchedPhone", "classicPhone", "pad"), for settings read from
    // the environment; unknown names give notchedPhone.
    static DeviceProfile named(const std::string& name);

    DeviceProfile withOrientation(Orientation o) const;

    bool isLandscape() const;
    bool isPad() const { return idiom == DeviceIdiom::pad; }
    // Screen size and safe area in the current orientation.
    Size screenSize() const;
    Rect screenBounds() const { return {Point{}, screenSize()}; }
    EdgeInsets safeAreaInsets() const;
};

}  // namespace platform::ui
