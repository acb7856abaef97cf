#pragma once

#include <optional>
#include <string>

#include "foundation/config/SDKConfig.h"

namespace sdk {

// Class-level access to the SDK's state numbers, the names of their notifications and the few
// settings the host may change. It keeps no state: everything lives in SDKConfig::shared().
class SDKContext {
  public:
    // Posted on every init-state change, with the state number as the object.
    static const std::string& sdkInitFinishedNotification();
    // Posted on every login-state change, with the state number as the object.
    static const std::string& loginFinishedNotification();

    static InitState initState() { return SDKConfig::shared().initState(); }
    static LoginState loginState() { return SDKConfig::shared().loginState(); }
    // The SDK version the common parameters report (CoreStringTable::sdkVersionValue).
    static std::optional<std::string> sdkVersion();

    // For the host; nothing in the SDK calls these.
    static void setHidesCloseButton(bool hides) { SDKConfig::shared().setHidesCloseButton(hides); }
    static void setBaseURL(std::string url) { SDKConfig::shared().setBaseURL(std::move(url)); }
    static void setBaseURLOverride(std::optional<std::string> baseURL,
                                   std::optional<std::string> bundleIdentifier,
                                   std::optional<std::string> appVersion);
};

}  // namespace sdk
