/*
 * Builds a CommonParameters value from the shared SDKConfig, AppInfo and the keychain. Nothing is
 * cached here, so a changed setting or a newly stored device identifier shows in the next call of
 * current(). The device identifier is read and written under the same keychain service and
 * account, which is how setDeviceIdentifier() decides what later reads return.
 */
#include "core/session/CommonParametersSource.h"

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/EmptyValue.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/device/AppInfo.h"
#include "platform/device/AdvertisingIdentifier.h"
#include "platform/device/Uuid.h"
#include "platform/keychain/Keychain.h"

namespace sdk {
namespace {

// The keychain item of the device identifier: the app's bundle identifier as the service.
std::string deviceItemAccount() {
    return entryText(SDKConfig::shared().strings().deviceKey);
}

// An empty override counts as no override. The check must come first, since an unset optional may
// not be dereferenced.
std::string overridden(const std::optional<std::string>& override, std::string own) {
    return isEmptyText(override) ? std::move(own) : *override;
}

}  // namespace

CommonParameters CommonParametersSource::current() {
    SDKConfig& config = SDKConfig::shared();
    const auto& strings = config.strings();
    CommonParameters parameters;
    parameters.sdkTag = config.sdkTag();
    parameters.sdkVersion = strings.sdkVersionValue;
    parameters.platform = strings.commonParameterFixedValue1;
    parameters.channel = strings.commonParameterFixedValue2;
    parameters.scheme = strings.sdkSchemePrefix;
    parameters.baseURL = config.baseURL();
    parameters.bundleIdentifier =
        overridden(config.bundleIdentifierOverride(), AppInfo::bundleIdentifier());
    parameters.appVersion = overridden(config.appVersionOverride(), AppInfo::appVersion());
    parameters.appName = AppInfo::appDisplayName();
    parameters.deviceIdentifier = deviceIdentifier();
    return parameters;
}

std::string CommonParametersSource::deviceIdentifier() {
    auto stored =
        platform::Keychain::shared().get(AppInfo::bundleIdentifier(), deviceItemAccount());
    // An item that exists but holds empty text counts as missing, so the fallbacks below still
    // run.
    if (stored && !stored->empty()) {
        return *stored;
    }
    // The all-zero identifier of an app without tracking consent names no device: taking it
    // would give every such device the same identifier (and the same guest account).
    std::string advertising = AppInfo::advertisingIdentifier();
    if (!isEmptyText(advertising) && advertising != platform::AdvertisingIdentifier::zero) {
        return advertising;
    }
    return entryText(platform::randomUuidString());
}

void CommonParametersSource::setDeviceIdentifier(const std::string& identifier) {
    const auto& keychain = platform::Keychain::shared();
    // The app's own bundle identifier, not the host's override, names the service, as in
    // deviceIdentifier(); if the two differed, the stored value would not be found again.
    const std::string service = AppInfo::bundleIdentifier();
    // A missing item is an empty optional, which compares unequal to any string, so the first
    // identifier is written too.
    if (keychain.get(service, deviceItemAccount()) != identifier) {
        keychain.set(service, deviceItemAccount(), identifier);
    }
}

}  // namespace sdk
