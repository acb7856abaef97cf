/*
 * A small colour value with named constructors; components are stored as given, without clamping
 * to their range.
 */
#pragma once

namespace platform::ui {

// An sRGB colour with straight (not premultiplied) alpha, components 0..1.
struct Color {
    // The default is fully transparent black, the same value as clear().
    double red = 0, green = 0, blue = 0, alpha = 0;

    static Color rgba(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
    static Color gray(double level, double a = 1) { return {level, level, level, a}; }
    // 0xRRGGBB with an explicit alpha.
    static Color hex(unsigned rgb, double a = 1);

    static Color clear() { return {}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color white() { return {1, 1, 1, 1}; }
    static Color systemRed() { return {1, 0.23, 0.19, 1}; }
    static Color lightGray() { return gray(2.0 / 3); }
    static Color darkGray() { return gray(1.0 / 3); }

    Color withAlpha(double a) const { return {red, green, blue, a}; }
    // Looks at alpha alone, so a transparent red is clear too, though it does not equal clear().
    bool isClear() const { return alpha <= 0; }

    // Compares exactly: hex(0x808080) holds 128/255 and differs from gray(0.5).
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace platform::ui
