/*
 * Supplies the notification names that SDKConfig posts under, and passes version reads and host
 * overrides on to the shared store. The names are function-local statics, so the returned
 * references stay valid for callers that keep them.
 */
#include "foundation/config/SDKContext.h"

namespace sdk {

const std::string& SDKContext::sdkInitFinishedNotification() {
    static const std::string name = "SDKInitFinishedNotification";
    return name;
}

const std::string& SDKContext::loginFinishedNotification() {
    static const std::string name = "LoginFinishedNotification";
    return name;
}

std::optional<std::string> SDKContext::sdkVersion() {
    return SDKConfig::shared().strings().sdkVersionValue;
}

void SDKContext::setBaseURLOverride(std::optional<std::string> baseURL,
                                    std::optional<std::string> bundleIdentifier,
                                    std::optional<std::string> appVersion) {
    SDKConfig& config = SDKConfig::shared();
    // All three are replaced on each call, so passing nothing for one clears its earlier override.
    config.setBaseURLOverride(std::move(baseURL));
    config.setBundleIdentifierOverride(std::move(bundleIdentifier));
    config.setAppVersionOverride(std::move(appVersion));
}

}  // namespace sdk
