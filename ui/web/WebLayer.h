#pragma once

namespace sdk {

// The web pages of the SDK: registers their screens and installs the bridge that runs their
// actions, for the rest of the process. Main thread.
class WebLayer {
  public:
    WebLayer() = delete;

    static void install();
};

}  // namespace sdk
