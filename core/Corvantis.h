#pragma once

#include <string_view>

namespace sdk {

// The SDK tag class: its name is the SDK tag every request carries and the name of the SDK's
// resource bundle, so renaming the class changes the protocol. The build's SDK_TAG
// (config/CMakeLists.txt) must hold the same name.
class Corvantis {
  public:
    static constexpr std::string_view kClassName = "Corvantis";

    Corvantis() = delete;

    // Records the class name in SDKConfig as the SDK tag. Run at start, before the first
    // configuration table is read (the tag names the bundle the tables come from).
    static void load();
};

}  // namespace sdk
