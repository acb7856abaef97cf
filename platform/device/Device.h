#pragma once

#include <optional>
#include <string>

namespace platform {

// Facts about the machine the app runs on, read afresh at every call.
class Device {
  public:
    static Device& shared();

    // The host name.
    std::string name() const;
    // From os-release: NAME and VERSION_ID.
    std::string systemName() const;
    std::string systemVersion() const;
    // The hardware name of uname (e.g. "x86_64", "aarch64").
    std::string machine() const;
    // A UUID that stays the same for this install (the container), made on
    // first use; nothing when it can be neither read nor made and kept.
    std::optional<std::string> identifierForVendor() const;

  private:
    Device() = default;
};

}  // namespace platform
