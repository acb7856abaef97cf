/*
 * Holds the app's single controller registration and the base controller's default answers: launch
 * accepted, URLs not handled, all orientations allowed. A subclass registers its factory first;
 * createRegistered() then calls it, or falls back to the base class.
 */
#include "engine/velmora/HostAppController.h"

#include <cstdio>

namespace velmora {
namespace {

struct Registration {
    std::string name;
    HostAppController::Factory factory;
};

Registration& registration() {
    // Built on first use, so a subclass can register during static initialisation, whatever order
    // the source files are initialised in.
    static Registration registered;
    return registered;
}

}  // namespace

bool HostAppController::didFinishLaunchingWithOptions(const nlohmann::json& /*launchOptions*/) {
    return true;
}

bool HostAppController::openURL(const std::string& /*url*/, const nlohmann::json& /*options*/) {
    return false;
}

unsigned HostAppController::supportedInterfaceOrientationsForWindow(
    const platform::ui::Window* /*window*/) {
    return interfaceOrientationMaskAll;
}

bool HostAppController::registerSubclass(const std::string& name, Factory factory) {
    Registration& registered = registration();
    if (name.empty() || !factory) {
        std::fprintf(stderr, "HostAppController: a subclass needs a name and a factory\n");
        return false;
    }
    // The first name keeps the place: after A, B is refused, while A again passes and replaces the
    // factory.
    if (!registered.name.empty() && registered.name != name) {
        std::fprintf(stderr,
                     "HostAppController: %s is already the app's controller; %s is refused\n",
                     registered.name.c_str(), name.c_str());
        return false;
    }
    registered = {name, std::move(factory)};
    return true;
}

std::string HostAppController::registeredSubclassName() {
    return registration().name;
}

std::shared_ptr<HostAppController> HostAppController::createRegistered() {
    const Registration& registered = registration();
    if (registered.factory) {
        if (auto controller = registered.factory()) {
            return controller;
        }
        std::fprintf(stderr, "HostAppController: %s made no instance; using the base class\n",
                     registered.name.c_str());
    }
    // Reached with no factory or one that returned null, so the caller gets a controller either
    // way.
    return std::make_shared<HostAppController>();
}

}  // namespace velmora
