#pragma once

#include "foundation/device/DeviceInfo.h"

namespace sdk {

// Reads the device description the init call sends, afresh: the app information, the network
// type, the preferred language, the main screen's scale and orientation, the launch URL.
class DeviceInfoSource {
  public:
    // Not a simulated device.
    static constexpr const char* kDeviceFlag = "0";

    static DeviceInfo current();
};

}  // namespace sdk
