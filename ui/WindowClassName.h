#pragma once

#include <string>

#include "platform/ui/Window.h"

namespace sdk {

// The unqualified name of the window's most derived class ("FloatingBallWindow"), for
// comparison with class names of the configuration.
std::string windowClassName(const platform::ui::Window& window);

}  // namespace sdk
