#pragma once

#include "platform/device/URLOpener.h"

namespace platform {

// Opens URLs with the desktop's handler: `xdg-open URL`, or `gio open URL`
// where xdg-open is missing, found on PATH at each call. The URL is passed as
// one argument of the program, never through a shell. The completion runs
// when the handler has exited: with nothing when it exited with status 0.
class SystemURLOpener : public URLOpener {
  protected:
    void openChecked(const std::string& url, Completion completion) override;
};

}  // namespace platform
