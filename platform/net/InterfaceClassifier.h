#pragma once

#include "platform/net/NetworkPath.h"

#include <filesystem>
#include <string>

namespace platform {

// Tells the kind of a network interface from the kernel's device folder
// (/sys/class/net/NAME): a "wireless" entry means Wi-Fi, DEVTYPE=wwan in
// "uevent" means a cellular modem, an Ethernet link type means wired.
class InterfaceClassifier {
  public:
    explicit InterfaceClassifier(std::filesystem::path deviceRoot = "/sys/class/net");

    // linkType is the link's hardware type (ARPHRD_*); loopback is the link's loopback flag.
    InterfaceType classify(const std::string& name, unsigned linkType, bool loopback) const;

  private:
    std::string deviceType(const std::string& name) const;

    std::filesystem::path deviceRoot_;
};

}  // namespace platform
