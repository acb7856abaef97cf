#pragma once

#include <string>

namespace sdk {

// The alert a server's answer may carry after a successful call: shown under the configured
// alert title through the installed alert presenter, and not at all while none is installed.
// The API client's server alert handler. Main thread.
class ServerAlert {
  public:
    ServerAlert() = delete;

    static void show(const std::string& text);
};

}  // namespace sdk
