#pragma once

#include "platform/net/PathSource.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sdk {

// Tells the SDK when the device first has a usable network path and of which
// kind ("wifi", "cellular" or "other"). One-shot: at the first satisfied path
// the monitor stops and the recorded type stays for the rest of the process.
// Main thread.
class NetworkMonitor {
  public:
    using Completion = std::function<void(bool reachable)>;
    using SourceFactory = std::function<std::shared_ptr<platform::PathSource>()>;

    static NetworkMonitor& shared();

    // The factory makes a path source for each start; the default watches the
    // kernel's routing tables.
    explicit NetworkMonitor(SourceFactory factory = nullptr);
    ~NetworkMonitor();
    NetworkMonitor(const NetworkMonitor&) = delete;
    NetworkMonitor& operator=(const NetworkMonitor&) = delete;

    // True once a type is recorded.
    bool isReachable() const { return recordedType_.has_value(); }
    // The recorded type; "none" while none is.
    std::string networkType() const { return recordedType_.value_or("none"); }

    // Starts over with a new path source, silencing the one before. The
    // completion (may be empty) hears isReachable() after every report until
    // the monitor stops.
    void startMonitoring(Completion completion);

  private:
    void handlePath(const std::shared_ptr<platform::PathSource>& source,
                    const platform::NetworkPath& path, const Completion& completion);

    SourceFactory factory_;
    std::optional<std::string> recordedType_;
    std::shared_ptr<platform::PathSource> current_;
};

}  // namespace sdk
