#pragma once

#include <map>
#include <optional>
#include <string>

namespace platform {

// The cellular services of the device's SIMs, keyed by service identifier.
struct TelephonyInfo {
    struct Carrier {
        std::string mobileCountryCode;  // empty when unknown
        std::string mobileNetworkCode;
    };

    std::map<std::string, std::optional<Carrier>> carriers;
    // The radio access technology each service uses now; absent when none.
    std::map<std::string, std::string> radioAccessTechnology;

    // This desktop build has no modem service to ask, so it reports no SIM.
    static TelephonyInfo current() { return {}; }
};

}  // namespace platform
