#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/SDKStartup.h"
#include "engine/OstrellePrincipal.h"
#include "platform/runtime/Bundle.h"
#include "platform/runtime/DynamicLibrary.h"
#include "platform/runtime/MainLoop.h"

// The start of this executable's own ELF image, placed by the linker.
extern "C" const char __ehdr_start;

// Loads the engine framework from the bundle and hands it the application.
int main(int argc, char** argv) {
    // Every thread allocates from the one arena: the SDK's worker threads allocate little, and
    // an arena of their own each kept its pages resident for a few hundred KiB in all. The
    // per-thread caches still serve small allocations without taking the arena's lock.
    mallopt(M_ARENA_MAX, 1);
    // The SDK's configuration is read and parsed while the engine loads; the main loop, which
    // belongs to the thread that makes it, is made here first.
    platform::MainLoop::shared();
    std::thread configWarmUp(&sdk::SDKStartup::warmUp);
    const std::filesystem::path enginePath =
        platform::Bundle::main().frameworksPath() / "Ostrelle.framework" / "Ostrelle";
    platform::DynamicLibrary engine(enginePath);
    configWarmUp.join();
    if (!engine.isLoaded()) {
        std::fprintf(stderr, "Game: cannot load the engine %s: %s\n", enginePath.c_str(),
                     engine.error().c_str());
        return 1;
    }
    const auto principalClass =
        reinterpret_cast<OstrellePrincipalClassFunction>(engine.symbol(OSTRELLE_PRINCIPAL_SYMBOL));
    const OstrellePrincipal* principal = principalClass != nullptr ? principalClass() : nullptr;
    if (principal == nullptr || principal->abiVersion != OSTRELLE_ABI_VERSION) {
        std::fprintf(stderr, "Game: %s is not an engine this launcher can run: %s\n",
                     enginePath.c_str(),
                     principal == nullptr ? engine.error().c_str() : "another interface version");
        return 1;
    }

    OstrelleInstance* instance = principal->getInstance();
    if (principal->appController(instance) == nullptr) {
        principal->setExecuteHeader(instance, &__ehdr_start);
    }
    sdk::SDKStartup::start();
    principal->runUIApplicationMain(instance, argc, argv);
    return 0;
}
