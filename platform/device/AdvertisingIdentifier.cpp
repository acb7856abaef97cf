#include "platform/device/AdvertisingIdentifier.h"

#include "platform/device/DeviceStorage.h"
#include "platform/device/StoredIdentifier.h"
#include "platform/device/TrackingAuthorization.h"

namespace platform {

std::string AdvertisingIdentifier::current() {
    if (TrackingAuthorization::shared().status() != TrackingAuthorization::Status::authorized) {
        return zero;
    }
    return StoredIdentifier(deviceStorageFolder() / "advertising-id").value().value_or(zero);
}

}  // namespace platform
