#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Runs a callback on the main loop each time the process receives one of the signals GLib can
// watch (SIGHUP, SIGINT, SIGTERM, SIGUSR1, SIGUSR2, SIGWINCH), instead of the signal's default
// action. Destroying the watch stops it. Main thread.
class SignalWatch {
  public:
    SignalWatch();
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    void watch(int signalNumber, std::function<void()> callback);

  private:
    struct Entry;
    std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace engine
