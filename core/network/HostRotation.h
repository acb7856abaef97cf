#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class UserDefaults;
}

namespace sdk {

// The list of hosts the init call may use and the one it uses now; moves on after a failed
// init and wraps around. Main thread.
class HostRotation {
  public:
    // The configured initial host, on the app's standard user defaults.
    static HostRotation& shared();

    HostRotation(std::vector<std::string> hosts, platform::UserDefaults& defaults);

    // The host at the index, as configured ("http://host:port").
    const std::string& currentHost() const { return hosts_[index_]; }
    // The init call's address: hostURLFormat filled with the current host.
    std::string currentURL() const;
    std::size_t index() const { return index_; }
    std::size_t size() const { return hosts_.size(); }

    // The next host; after the last, the first.
    void advance();
    // Remembers the index in the user defaults (after a successful init).
    void saveIndex();
    // The remembered index; 0 when none is.
    std::int64_t storedIndex() const;

  private:
    std::vector<std::string> hosts_;
    platform::UserDefaults& defaults_;
    std::size_t index_ = 0;
};

}  // namespace sdk
