#pragma once

#include "platform/net/InterfaceClassifier.h"
#include "platform/net/NetworkPath.h"

#include <map>
#include <string>
#include <vector>

namespace platform {

// The links and default routes of one moment, as the kernel listed them, and
// the network path they make: satisfied when a link that is up, running and not
// loopback carries a default route.
struct RoutingSnapshot {
    struct Link {
        std::string name;
        unsigned flags = 0;     // IFF_*
        unsigned linkType = 0;  // ARPHRD_*
    };
    struct DefaultRoute {
        int interfaceIndex = 0;
        unsigned metric = 0;
    };

    std::map<int, Link> links;  // by interface index
    std::vector<DefaultRoute> defaultRoutes;

    // The interfaces come in route preference order (lowest metric first), each once.
    NetworkPath path(const InterfaceClassifier& classifier) const;
};

}  // namespace platform
