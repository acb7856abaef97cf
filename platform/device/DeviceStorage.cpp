/*
 * Resolves the folder from the current container on each call, caching nothing.
 */
#include "platform/device/DeviceStorage.h"

#include "platform/runtime/AppContainer.h"

namespace platform {

std::filesystem::path deviceStorageFolder() {
    return AppContainer::current().root() / "Library" / "Device";
}

}  // namespace platform
