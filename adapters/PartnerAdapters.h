#pragma once

#include <string>

#include "adapters/TrackingHub.h"

namespace sdk {

class SessionStore;

// Puts the partner layer in place: the attribution, analytics, social, community and
// rewarded-ad clients on the publisher's partner endpoints, their adapters under the configured
// class names, the ad network's settings, the tracking
// hub's observers, the core's partner seam, and the partner ids of the device information. Once
// per process; later calls do nothing. Main thread.
class PartnerAdapters {
  public:
    // `serverBaseUrl` is the address the partner endpoint paths are appended to.
    static void install(const std::string& serverBaseUrl, TrackingHub::Hooks hooks,
                        SessionStore& sessions);
};

}  // namespace sdk
