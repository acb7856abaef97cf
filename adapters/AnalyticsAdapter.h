#pragma once

#include <memory>
#include <string>

#include "platform/runtime/ClassRegistry.h"

namespace platform::partners {
class AnalyticsClient;
}

namespace sdk {

// The analytics bridge's operations over the analytics client, registered under the configured
// adapter class name. The launch options configure the client once per process and quiet its
// own log to errors. Main thread.
class AnalyticsAdapter {
  public:
    static void registerAs(const std::string& className,
                           std::shared_ptr<platform::partners::AnalyticsClient> client,
                           platform::ClassRegistry& registry = platform::ClassRegistry::shared());
};

}  // namespace sdk
