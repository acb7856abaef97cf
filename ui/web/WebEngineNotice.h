#pragma once

#include "platform/web/WebViewTypes.h"

namespace sdk {

// Tells the player that a page cannot open because the web engine cannot be loaded (its module
// is missing or broken, or there is no display), and logs the reason. Main thread.
class WebEngineNotice {
  public:
    WebEngineNotice() = delete;

    // Shows the alert and answers true when the failure is the engine's absence; any other
    // failure is left to its screen.
    static bool showIfUnavailable(const platform::LoadFailure& failure);
};

}  // namespace sdk
