/*
 * Splits a packed 24-bit colour into components: 0xFF8000 becomes red 1, green 128/255, blue 0.
 */
#include "platform/ui/Color.h"

namespace platform::ui {

Color Color::hex(unsigned rgb, double a) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}

}  // namespace platform::ui
