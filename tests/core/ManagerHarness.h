#pragma once

// An SDK manager of the test's own over the process's configuration store: a fresh container,
// user defaults and session store, a transport, a host rotation on the given hosts, a network
// monitor on a fake path source, and an API client that does not resend (faults reach the
// manager at once). The shared configuration's states and server models are reset first.

#include <memory>
#include <string>
#include <vector>

#include "core/SDKManager.h"
#include "core/network/APIClient.h"
#include "core/network/CurlHTTPTransport.h"
#include "core/network/HostRotation.h"
#include "core/session/SessionStore.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/device/NetworkMonitor.h"
#include "foundation/encoding/Digest.h"
#include "platform/keychain/Keychain.h"
#include "platform/net/FakePathSource.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/UserDefaults.h"
#include "tests/support/ScopedContainer.h"

namespace sdk::testing {

inline platform::NetworkPath pathWithStatus(platform::NetworkPath::Status status) {
    platform::NetworkPath path;
    path.status = status;
    if (status == platform::NetworkPath::Status::satisfied) {
        path.interfaces = {{"eth0", platform::InterfaceType::wired}};
    }
    return path;
}

inline void resetSharedConfig() {
    SDKConfig& config = SDKConfig::shared();
    config.setInitState(InitState::idle);
    config.setLoginState(LoginState::none);
    config.setSdkDisabled(false);
    config.setEndpointPaths(std::nullopt);
    config.setFeatureSwitches(FeatureSwitches{});
    config.setLaunchURLString(std::nullopt);
    config.setBaseURLHash(Digest::md5HexOfText(config.baseURL()));
}

class ManagerHarness {
  public:
    explicit ManagerHarness(std::vector<std::string> hosts, bool networkReachable = true)
        : path_(std::make_shared<platform::FakePathSource>(
              pathWithStatus(networkReachable ? platform::NetworkPath::Status::satisfied
                                              : platform::NetworkPath::Status::unsatisfied))) {
        resetSharedConfig();
        rotation_ = std::make_unique<HostRotation>(std::move(hosts), defaults_);
        api_ = std::make_unique<APIClient>(SDKConfig::shared(), sessions_, transport_, *rotation_,
                                           monitor_);
        api_->setRetryCount(0);
        manager_ = SDKManager::create(SDKConfig::shared(), sessions_, *api_);
    }
    ~ManagerHarness() { manager_.reset(); }

    // Starts the monitor and runs the loop until it has seen the path (reachable or not).
    void watchNetwork() {
        monitor_.startMonitoring(nullptr);
        platform::MainLoop::shared().runUntilIdle();
    }

    SDKManager& manager() { return *manager_; }
    const std::shared_ptr<SDKManager>& managerPointer() { return manager_; }
    SessionStore& sessions() { return sessions_; }
    APIClient& api() { return *api_; }
    NetworkMonitor& monitor() { return monitor_; }
    // The source the monitor watches; setPath() reports a new path.
    platform::FakePathSource& pathSource() { return *path_; }
    const std::filesystem::path& container() const { return container_.path(); }

  private:
    testsupport::ScopedContainer container_;
    platform::UserDefaults defaults_{container_.path() / "defaults.json"};
    SessionStore sessions_{defaults_, platform::Keychain::shared()};
    CurlHTTPTransport transport_;
    std::shared_ptr<platform::FakePathSource> path_;
    NetworkMonitor monitor_{[source = path_] { return source; }};
    std::unique_ptr<HostRotation> rotation_;
    std::unique_ptr<APIClient> api_;
    std::shared_ptr<SDKManager> manager_;
};

}  // namespace sdk::testing
