#pragma once

#include <functional>

#include "platform/runtime/LifetimeGuard.h"

namespace sdk {

class NetworkMonitor;

// Holds the init request back until the network is first reachable and the device information
// is ready, in whichever order the two arrive, then runs the ready task once on a later
// main-loop turn. Without network the task never runs. Main thread.
class InitStartGate {
  public:
    // Prepares the device information and calls its argument when done.
    using Preparation = std::function<void(std::function<void()> done)>;

    InitStartGate(NetworkMonitor& network, Preparation prepare);
    InitStartGate(const InitStartGate&) = delete;
    InitStartGate& operator=(const InitStartGate&) = delete;

    // Starts watching the network and preparing; a second call does nothing.
    void start(std::function<void()> ready);
    bool networkReady() const { return networkReady_; }
    bool deviceInfoReady() const { return deviceInfoReady_; }

  private:
    void openIfComplete();

    NetworkMonitor& network_;
    Preparation prepare_;
    bool started_ = false;
    bool networkReady_ = false;
    bool deviceInfoReady_ = false;
    std::function<void()> ready_;
    // Reports after the gate is gone do nothing.
    platform::LifetimeGuard lifetime_;
};

}  // namespace sdk
