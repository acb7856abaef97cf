/*
 * Supplies ready-made device descriptions and derives screen size and safe area from the
 * orientation. The stored sizes and insets stay as given for portrait and landscape; turning a
 * device changes only its orientation field.
 */
#include "platform/ui/DeviceProfile.h"

namespace platform::ui {

DeviceProfile DeviceProfile::notchedPhone() {
    // The member defaults in the struct describe this device, so changing them changes this
    // profile and the fallback of named().
    return {};
}

DeviceProfile DeviceProfile::classicPhone() {
    DeviceProfile p;
    p.portraitSize = {375, 667};
    p.scale = 2;
    p.portraitSafeArea = {20, 0, 0, 0};
    p.landscapeSafeArea = {};
    return p;
}

DeviceProfile DeviceProfile::pad() {
    DeviceProfile p;
    p.idiom = DeviceIdiom::pad;
    p.portraitSize = {820, 1180};
    p.scale = 2;
    p.portraitSafeArea = {24, 0, 20, 0};
    p.landscapeSafeArea = {24, 0, 20, 0};
    return p;
}

DeviceProfile DeviceProfile::named(const std::string& name) {
    if (name == "classicPhone") {
        return classicPhone();
    }
    if (name == "pad") {
        return pad();
    }
    return notchedPhone();
}

DeviceProfile DeviceProfile::withOrientation(Orientation o) const {
    DeviceProfile p = *this;
    p.orientation = o;
    return p;
}

bool DeviceProfile::isLandscape() const {
    // An unknown orientation therefore counts as portrait.
    return orientation == Orientation::landscapeLeft || orientation == Orientation::landscapeRight;
}

Size DeviceProfile::screenSize() const {
    // Landscape swaps the sides: 390 x 844 becomes 844 x 390.
    return isLandscape() ? Size{portraitSize.height, portraitSize.width} : portraitSize;
}

EdgeInsets DeviceProfile::safeAreaInsets() const {
    if (isLandscape()) {
        return landscapeSafeArea;
    }
    // Upside down, each inset moves to the opposite edge: top 47 and bottom 34 become top 34 and
    // bottom 47.
    if (orientation == Orientation::portraitUpsideDown) {
        const EdgeInsets& s = portraitSafeArea;
        return {s.bottom, s.right, s.top, s.left};
    }
    return portraitSafeArea;
}

}  // namespace platform::ui
