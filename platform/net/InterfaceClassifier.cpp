/*
 * Sorts a network interface into a type by trying loopback first, then the entries in its device
 * folder, then the link's hardware type.
 */
#include "platform/net/InterfaceClassifier.h"

#include <net/if_arp.h>

#include <fstream>

namespace platform {

InterfaceClassifier::InterfaceClassifier(std::filesystem::path deviceRoot)
    : deviceRoot_(std::move(deviceRoot)) {}

InterfaceType InterfaceClassifier::classify(const std::string& name, unsigned linkType,
                                            bool loopback) const {
    if (loopback || linkType == ARPHRD_LOOPBACK) {
        return InterfaceType::loopback;
    }
    std::error_code error;
    // Tested before the Ethernet case, since Wi-Fi links commonly report ARPHRD_ETHER too. With an
    // error code passed, a failed lookup counts as absent instead of throwing.
    if (std::filesystem::exists(deviceRoot_ / name / "wireless", error) ||
        std::filesystem::exists(deviceRoot_ / name / "phy80211", error)) {
        return InterfaceType::wifi;
    }
    if (deviceType(name) == "wwan") {
        return InterfaceType::cellular;
    }
    if (linkType == ARPHRD_ETHER) {
        return InterfaceType::wired;
    }
    return InterfaceType::other;
}

// Empty when the file cannot be opened or has no such line; "DEVTYPE=wwan" gives "wwan".
std::string InterfaceClassifier::deviceType(const std::string& name) const {
    std::ifstream uevent(deviceRoot_ / name / "uevent");
    const std::string prefix = "DEVTYPE=";
    for (std::string line; std::getline(uevent, line);) {
        if (line.starts_with(prefix)) {
            return line.substr(prefix.size());
        }
    }
    return {};
}

}  // namespace platform
