#pragma once

#include "platform/ui/Geometry.h"

namespace platform::ui {

enum class ContentMode { scaleToFill, aspectFit, aspectFill, center, top, bottom, left, right };

// Where content of `content` size goes inside `bounds` for a content mode.
Rect contentRect(ContentMode mode, Size content, const Rect& bounds);

}  // namespace platform::ui
