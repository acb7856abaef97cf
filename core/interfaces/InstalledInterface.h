#pragma once

#include <memory>
#include <utility>

namespace sdk {

// The slot through which an interface the core calls reaches its implementation in a layer
// above (the UI, payments, partners): the layer installs an object, the core asks for it at each
// use. Held weakly: the installer decides how long the object lives; nothing installed means the
// feature is not there. Main thread.
template <class Interface>
class InstalledInterface {
  public:
    static void install(std::weak_ptr<Interface> implementation) {
        slot() = std::move(implementation);
    }
    static std::shared_ptr<Interface> installed() { return slot().lock(); }

  protected:
    ~InstalledInterface() = default;

  private:
    static std::weak_ptr<Interface>& slot() {
        static std::weak_ptr<Interface> implementation;
        return implementation;
    }
};

}  // namespace sdk
