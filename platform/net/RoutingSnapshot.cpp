#include "platform/net/RoutingSnapshot.h"

#include <net/if.h>

#include <algorithm>
#include <set>

namespace platform {

NetworkPath RoutingSnapshot::path(const InterfaceClassifier& classifier) const {
    auto routes = defaultRoutes;
    std::ranges::stable_sort(routes, {}, &DefaultRoute::metric);

    NetworkPath path;
    std::set<int> seen;
    for (const auto& route : routes) {
        const auto link = links.find(route.interfaceIndex);
        if (link == links.end() || !seen.insert(route.interfaceIndex).second) {
            continue;
        }
        const unsigned flags = link->second.flags;
        const bool usable = (flags & IFF_UP) && (flags & IFF_RUNNING);
        const auto type =
            classifier.classify(link->second.name, link->second.linkType, flags & IFF_LOOPBACK);
        if (usable && type != InterfaceType::loopback) {
            path.interfaces.push_back({link->second.name, type});
        }
    }
    path.status =
        path.interfaces.empty() ? NetworkPath::Status::unsatisfied : NetworkPath::Status::satisfied;
    return path;
}

}  // namespace platform
