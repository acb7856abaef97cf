/*
 * Gathers facts about the host from system calls, the os-release file and an identifier file in
 * the device folder. The Device object holds no data, so each method stands alone and no call
 * order is needed.
 */
#include "platform/device/Device.h"

#include "platform/device/DeviceStorage.h"
#include "platform/device/OsRelease.h"
#include "platform/device/StoredIdentifier.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <climits>

namespace platform {

Device& Device::shared() {
    static Device device;
    return device;
}

std::string Device::name() const {
    // The spare zeroed byte, withheld from gethostname(), keeps the text terminated even if the
    // name is cut.
    char host[HOST_NAME_MAX + 1] = {};
    if (::gethostname(host, sizeof(host) - 1) != 0) {
        return "localhost";
    }
    return host;
}

std::string Device::systemName() const {
    return OsRelease::current().name;
}

std::string Device::systemVersion() const {
    return OsRelease::current().versionId;
}

std::string Device::machine() const {
    utsname system{};
    if (::uname(&system) != 0) {
        return {};
    }
    return system.machine;
}

std::optional<std::string> Device::identifierForVendor() const {
    return StoredIdentifier(deviceStorageFolder() / "vendor-id").value();
}

}  // namespace platform
