#pragma once

#include <memory>

namespace velmora {
class HostAppController;
}

namespace engine {

// The engine framework's principal class: one shared instance that runs the application.
// Main thread.
class Engine {
  public:
    static Engine& shared();

    // The application controller; null until the application runs.
    velmora::HostAppController* appController() const { return controller_.get(); }

    // Keeps the executable's ELF header; anything without the ELF magic is ignored with a line
    // on stderr.
    void setExecuteHeader(const void* header);
    const void* executeHeader() const { return executeHeader_; }

    // Creates the application controller (the app's registered subclass), runs the game with
    // the process arguments and answers the exit status: 0 normally, 1 when a script's wait
    // timed out, 2 for bad arguments or an unreadable script or callbacks file, 3 when a
    // screenshot could not be written. Runs once; a second call answers 2 at once.
    int runApplication(int argc, const char* const* argv);
    // runApplication, then ends the process with its status.
    [[noreturn]] void runUIApplicationMain(int argc, const char* const* argv);

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

  private:
    Engine() = default;

    std::shared_ptr<velmora::HostAppController> controller_;
    const void* executeHeader_ = nullptr;
    bool ran_ = false;
};

}  // namespace engine
