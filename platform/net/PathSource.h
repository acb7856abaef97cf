#pragma once

#include "platform/net/NetworkPath.h"

#include <functional>

namespace platform {

// Reports the network path: once soon after start, then at each change. Every
// report arrives on the main loop, and none arrives after cancel() returns.
class PathSource {
  public:
    using Handler = std::function<void(const NetworkPath& path)>;

    virtual ~PathSource() = default;

    // Main thread. A source is started at most once.
    virtual void start(Handler handler) = 0;
    virtual void cancel() = 0;
};

}  // namespace platform
