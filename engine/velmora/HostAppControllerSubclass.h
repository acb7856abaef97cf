#pragma once

#include <memory>
#include <string>

#include "engine/velmora/HostAppController.h"

namespace velmora {

// Registers T as the app's application controller when constructed, so the class can name
// itself from a static object in its own source file:
//   static velmora::HostAppControllerSubclass<GameAppDelegate> registration{"GameAppDelegate"};
template <class T>
class HostAppControllerSubclass {
  public:
    explicit HostAppControllerSubclass(const std::string& name) {
        HostAppController::registerSubclass(name, [] { return std::make_shared<T>(); });
    }
};

}  // namespace velmora
