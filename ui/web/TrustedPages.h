#pragma once

#include <string>

namespace sdk {

// Whether a page may have the session token and talk to the bridge: its origin is one of the
// places the SDK's own pages come from (WebBridgeHost::trustedOrigins). With no host installed
// no page is trusted.
class TrustedPages {
  public:
    TrustedPages() = delete;

    static bool isTrusted(const std::string& pageURL);
};

}  // namespace sdk
