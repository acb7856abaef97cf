#include "engine/Engine.h"

#include <elf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/GameSession.h"
#include "engine/LaunchArguments.h"
#include "engine/velmora/HostAppController.h"

namespace engine {

Engine& Engine::shared() {
    // Never destroyed: the application controller lives as long as the process.
    static Engine* engine = new Engine();
    return *engine;
}

void Engine::setExecuteHeader(const void* header) {
    if (header == nullptr || std::memcmp(header, ELFMAG, SELFMAG) != 0) {
        std::fprintf(stderr, "engine: the executable header is not an ELF header; ignored\n");
        return;
    }
    executeHeader_ = header;
}

int Engine::runApplication(int argc, const char* const* argv) {
    if (ran_) {
        std::fprintf(stderr, "engine: the application is already running\n");
        return 2;
    }
    ran_ = true;
    platform::Error error;
    auto arguments = LaunchArguments::parse(argc, argv, &error);
    if (!arguments) {
        std::fprintf(stderr, "engine: %s (Game --help lists the options)\n", error.message.c_str());
        return 2;
    }
    if (arguments->help) {
        std::fputs(LaunchArguments::helpText(), stdout);
        return 0;
    }
    GameSession session(std::move(*arguments));
    if (!session.prepare(&error)) {
        std::fprintf(stderr, "engine: %s\n", error.message.c_str());
        return 2;
    }
    controller_ = velmora::HostAppController::createRegistered();
    return session.run(*controller_);
}

void Engine::runUIApplicationMain(int argc, const char* const* argv) {
    std::exit(runApplication(argc, argv));
}

}  // namespace engine
