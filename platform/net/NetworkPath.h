#pragma once

#include <string>
#include <vector>

namespace platform {

enum class InterfaceType { wifi, cellular, wired, loopback, other };

struct NetworkInterface {
    std::string name;
    InterfaceType type = InterfaceType::other;

    friend bool operator==(const NetworkInterface&, const NetworkInterface&) = default;
};

// What the device can reach right now: whether a usable route out exists and
// through which interfaces, the preferred one first.
struct NetworkPath {
    enum class Status {
        unsatisfied,         // no usable route
        satisfied,           // a route out exists now
        requiresConnection,  // a route could exist once a connection is brought up
    };

    Status status = Status::unsatisfied;
    std::vector<NetworkInterface> interfaces;

    bool usesInterfaceType(InterfaceType type) const;

    friend bool operator==(const NetworkPath&, const NetworkPath&) = default;
};

}  // namespace platform
