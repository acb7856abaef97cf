#pragma once

#include <nlohmann/json.hpp>

namespace velmora {
class HostAppController;
}

namespace engine {

// Moves the app through its life-cycle states and tells both the application controller and
// the platform's application (whose notifications the SDK observes). Every move passes through
// the states in between, so the controller always hears the full sequence
// (resign active before background, enter foreground before become active). "Will" calls come
// before the state changes and "did" calls after, so the controller sees the state it expects.
// Main thread.
class ApplicationLifecycle {
  public:
    explicit ApplicationLifecycle(velmora::HostAppController& controller);

    // didFinishLaunchingWithOptions; answers what the controller answered.
    bool launch(const nlohmann::json& launchOptions);
    void becomeActive();
    void resignActive();
    void enterBackground();
    void enterForeground();
    // Once only; later calls do nothing.
    void terminate();

  private:
    velmora::HostAppController& controller_;
    bool terminated_ = false;
};

}  // namespace engine
