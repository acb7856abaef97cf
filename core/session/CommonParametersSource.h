#pragma once

#include <string>

#include "foundation/device/CommonParameters.h"

namespace sdk {

// Reads the common parameters afresh: the SDK tag, version and configured values, the base URL,
// the app's identity (the host's overrides first), and the device identifier kept in the
// keychain.
class CommonParametersSource {
  public:
    static CommonParameters current();

    // The stored identifier; else the advertising identifier when there is one (not all zeros);
    // else a new
    // UUID (not stored, so each read until the init answer stores one gives a new one).
    static std::string deviceIdentifier();
    // Stores the identifier when it differs from the stored one.
    static void setDeviceIdentifier(const std::string& identifier);
};

}  // namespace sdk
