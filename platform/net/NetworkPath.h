#pragma once

#include <string>
#include <vector>

namespace platform {

enum class InterfaceType { Wifi, Cellular, Wired, Loopback, Other };

struct NetworkInterface {
    std::string name;
    InterfaceType type = InterfaceType::Other;

    friend bool operator==(const NetworkInterface&, const NetworkInterface&) = default;
};

// What the device can reach right now: whether a usable route out exists and
// through which interfaces, the preferred one first.
struct NetworkPath {
    enum class Status {
        Unsatisfied,         // no usable route
        Satisfied,           // a route out exists now
        RequiresConnection,  // a route could exist once a connection is brought up
    };

    Status status = Status::Unsatisfied;
    std::vector<NetworkInterface> interfaces;

    bool usesInterfaceType(InterfaceType type) const;

    friend bool operator==(const NetworkPath&, const NetworkPath&) = default;
};

}  // namespace platform
