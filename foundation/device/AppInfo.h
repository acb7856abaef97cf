#pragma once

#include "platform/device/TelephonyInfo.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace sdk {

// Facts about the app and the device, read from the system anew at every call,
// and the tracking-authorisation preparation the init request waits for.
class AppInfo {
  public:
    AppInfo() = delete;

    // The file of the last primary icon the bundle's info names (as "NAME",
    // "NAME.png" or "NAME@2x.png"/"NAME@3x.png"); nothing when none is named or found.
    static std::optional<std::filesystem::path> appIconPath();
    static std::string bundleIdentifier();
    static std::string appVersion();
    // The localized display name, else the plain display name, else the bundle name.
    static std::string appDisplayName();

    static std::string deviceName();
    static std::string advertisingIdentifier();
    // Empty when no identifier can be had.
    static std::string vendorIdentifier();
    // The machine field of uname (e.g. "x86_64").
    static std::string deviceModel();
    static std::string systemVersion();
    // The last path component of the app's container.
    static std::string homeDirectoryName();

    // Whether some SIM service has a carrier with valid country and network
    // codes and a current radio technology.
    static bool hasCellularService();
    static bool hasCellularService(const platform::TelephonyInfo& telephony);

    // Runs the tracking-authorisation preparation once per process; every
    // caller's completion runs on the main loop when it is done.
    static void prepareWithCompletion(std::function<void()> completion);

    static std::string trackingStatusName(long status);
    static std::string applicationStateName(long state);
};

}  // namespace sdk
