#pragma once

#include <memory>
#include <string>

#include "platform/runtime/ClassRegistry.h"

namespace platform::partners {
class AttributionClient;
}

namespace sdk {

// The attribution bridge's operations over the attribution client, registered under the
// configured adapter class name. It fixes the partner's own names for login, registration and
// purchase; other event names come from the server. The client starts once per process: a
// second set-up (init ending again) keeps the running client. Main thread.
class AttributionAdapter {
  public:
    static void registerAs(const std::string& className,
                           std::shared_ptr<platform::partners::AttributionClient> client,
                           platform::ClassRegistry& registry = platform::ClassRegistry::shared());
};

}  // namespace sdk
