// The game's launcher steps with nothing of the SDK linked in: the engine loaded from the bundle
// and run. bench_startup measures its resident memory as the baseline of the SDK's share.
#include <cstdio>

#include "engine/OstrellePrincipal.h"
#include "platform/runtime/Bundle.h"
#include "platform/runtime/DynamicLibrary.h"

extern "C" const char __ehdr_start;

int main(int argc, char** argv) {
    const auto enginePath =
        platform::Bundle::main().frameworksPath() / "Ostrelle.framework" / "Ostrelle";
    platform::DynamicLibrary engine(enginePath);
    const auto principalClass =
        reinterpret_cast<OstrellePrincipalClassFunction>(engine.symbol(OSTRELLE_PRINCIPAL_SYMBOL));
    const OstrellePrincipal* principal = principalClass != nullptr ? principalClass() : nullptr;
    if (principal == nullptr || principal->abiVersion != OSTRELLE_ABI_VERSION) {
        std::fprintf(stderr, "game_without_sdk: no engine at %s\n", enginePath.c_str());
        return 1;
    }
    OstrelleInstance* instance = principal->getInstance();
    principal->setExecuteHeader(instance, &__ehdr_start);
    principal->runUIApplicationMain(instance, argc, argv);
    return 0;
}
