/*
 * Exposes the engine's shared C++ instance through a constant table of C functions. The instance
 * crosses the boundary as an opaque handle, which the entries taking one cast back before they
 * forward the call.
 */
#include "engine/OstrellePrincipal.h"

#include "engine/Engine.h"

namespace {

engine::Engine& engineOf(OstrelleInstance* instance) {
    return *reinterpret_cast<engine::Engine*>(instance);
}

OstrelleInstance* getInstance() {
    return reinterpret_cast<OstrelleInstance*>(&engine::Engine::shared());
}

void* appController(OstrelleInstance* instance) {
    return engineOf(instance).appController();
}

void setExecuteHeader(OstrelleInstance* instance, const void* header) {
    engineOf(instance).setExecuteHeader(header);
}

int runUIApplicationMain(OstrelleInstance* instance, int argc, char** argv) {
    engineOf(instance).runUIApplicationMain(argc, argv);
}

// The values are matched to the struct's fields by position, so their order has to follow the
// header's.
const OstrellePrincipal principal = {
    OSTRELLE_ABI_VERSION, getInstance, appController, setExecuteHeader, runUIApplicationMain,
};

}  // namespace

extern "C" const OstrellePrincipal* OstrellePrincipalClass(void) {
    return &principal;
}
