/*
 * Turns a Font value into a Pango font description, whose comma-separated family list lets Pango
 * try later faces for glyphs the first one lacks.
 */
#include "platform/ui/Font.h"

#include <pango/pango.h>

namespace platform::ui {

PangoFontDescription* Font::makeDescription() const {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, monospaced
                                             ? "DejaVu Sans Mono,WenQuanYi Micro Hei Mono,monospace"
                                             : "DejaVu Sans,WenQuanYi Micro Hei,sans-serif");
    // Absolute sizes are in Pango units, so 17 is stored as 17 * 1024 = 17408.
    pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
    pango_font_description_set_weight(d, static_cast<PangoWeight>(static_cast<int>(weight)));
    return d;
}

}  // namespace platform::ui
