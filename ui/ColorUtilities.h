#pragma once

#include <optional>
#include <string>

#include "platform/ui/Color.h"

namespace sdk {

// Colours of the SDK's screens, which arrive as hexadecimal text, and the lighter and darker
// shades derived from them. Stateless.
class ColorUtilities {
  public:
    ColorUtilities() = delete;

    // "#RGB", "#ARGB", "#RRGGBB" or "#AARRGGBB" (every "#" removed, case ignored; a non-hex
    // digit reads as 0). Nothing for empty text or any other length.
    static std::optional<platform::ui::Color> colorWithHexString(
        const std::optional<std::string>& text);
    // The same, but only for text whose every character besides "#" is a hex digit: values
    // from the server are taken only when they are real colours.
    static std::optional<platform::ui::Color> colorWithStrictHexString(
        const std::optional<std::string>& text);

    // Red, green and blue each moved by percent / 100 and kept within 0..1; alpha unchanged.
    static platform::ui::Color colorByAddingPercent(const platform::ui::Color& color,
                                                    double percent);
    static platform::ui::Color lighterColorByPercent(const platform::ui::Color& color,
                                                     double percent);
    // Always darker, whatever the sign of the percentage.
    static platform::ui::Color darkerColorByPercent(const platform::ui::Color& color,
                                                    double percent);
};

}  // namespace sdk
