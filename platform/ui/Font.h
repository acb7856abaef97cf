#pragma once

#include <string>

typedef struct _PangoFontDescription PangoFontDescription;

namespace platform::ui {

enum class FontWeight { light = 300, regular = 400, medium = 500, semibold = 600, bold = 700 };

// A font by size in points and weight. The system face covers Latin,
// Cyrillic and Chinese through its fallback list.
struct Font {
    double size = 17;
    FontWeight weight = FontWeight::regular;
    bool monospaced = false;

    static Font system(double size, FontWeight weight = FontWeight::regular) {
        return {size, weight, false};
    }
    static Font boldSystem(double size) { return {size, FontWeight::bold, false}; }
    static Font monospacedSystem(double size) { return {size, FontWeight::regular, true}; }

    // A new description the caller frees with pango_font_description_free.
    PangoFontDescription* makeDescription() const;

    friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace platform::ui
