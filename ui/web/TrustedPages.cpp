#include "ui/web/TrustedPages.h"

#include <algorithm>

#include "core/interfaces/WebBridgeHost.h"
#include "foundation/encoding/UrlParts.h"

namespace sdk {

bool TrustedPages::isTrusted(const std::string& pageURL) {
    const auto host = WebBridgeHost::installed();
    const auto parts = UrlParts::parse(pageURL);
    if (!host || !parts || parts->origin().empty()) {
        return false;
    }
    const auto origins = host->trustedOrigins();
    return std::ranges::find(origins, parts->origin()) != origins.end();
}

}  // namespace sdk
