#pragma once

#include <functional>
#include <string>

#include "foundation/device/DeviceInfo.h"

namespace sdk {

// Reads the device description the init call sends, afresh: the app information, the network
// type, the preferred language, the main screen's scale and orientation, the launch URL.
class DeviceInfoSource {
  public:
    // Not a simulated device.
    static constexpr const char* kDeviceFlag = "0";

    // The ids the attribution and analytics partners gave this install; empty until their
    // adapters report them.
    struct PartnerIds {
        std::string attributionId;
        std::string analyticsId;
    };
    using PartnerIdSource = std::function<PartnerIds()>;

    static DeviceInfo current();
    // The partner layer hands in where the ids come from; without it they are empty.
    static void setPartnerIdSource(PartnerIdSource source);
};

}  // namespace sdk
