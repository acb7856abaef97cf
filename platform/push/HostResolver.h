#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Turns a host name into its addresses without blocking the main loop (GLib's resolver does the
// lookup off the main thread). Main thread only.
class HostResolver {
  public:
    // The addresses as numeric texts, in the order to try them; on failure none, and the reason.
    // It should not throw: what it throws is caught and written to standard error.
    using Completion =
        std::function<void(std::vector<std::string> addresses, const std::string& failure)>;

    HostResolver() = default;
    // Cancels a lookup under way; its completion is not called.
    ~HostResolver();
    HostResolver(const HostResolver&) = delete;
    HostResolver& operator=(const HostResolver&) = delete;

    // A numeric address completes at once, before resolve() returns; a name completes later on
    // the main loop. Starting a lookup cancels the one under way.
    void resolve(const std::string& host, Completion completion);
    void cancel();

  private:
    struct Lookup;
    std::shared_ptr<Lookup> lookup_;
};

}  // namespace platform
