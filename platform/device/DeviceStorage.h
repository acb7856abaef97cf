#pragma once

#include <filesystem>

namespace platform {

// The folder of the current container where the device layer keeps its state
// (identifiers, the tracking decision): <container>/Library/Device.
std::filesystem::path deviceStorageFolder();

}  // namespace platform
