#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/InitStartGate.h"
#include "platform/runtime/Backoff.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/LifetimeGuard.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/NotificationCenter.h"

namespace sdk {

class APIClient;
class NetworkMonitor;
class SDKConfig;
struct ManagerServices;

// The SDK's start and its init request: the start gate holds the first request back until the
// network and the device information are ready; one request runs at a time and none after a
// success; a failure with the configured retry code asks the player before the next request,
// any other failure sends it again after a backoff. From the first failed round (every host
// failed, or a failure that is retried) until init ends the player sees a status message. Once init
// ends, a login that waited for it goes on. A configuration that cannot be read leaves the SDK off:
// no init, and an alert that names the problem. Main thread.
class InitController {
  public:
    InitController(SDKConfig& config, APIClient& api, const ManagerServices& services,
                   std::function<void()> resumeLogin);
    InitController(const InitController&) = delete;
    InitController& operator=(const InitController&) = delete;

    // The alert's texts when the configuration cannot be read: the configuration has none.
    static constexpr const char* kConfigurationProblemTitle = "The game cannot start its services";
    static constexpr const char* kConfigurationProblemButton = "OK";

    // Loads the tables, sets up logging, and sends the init request once the network is
    // reachable and the device information is ready; a second call does nothing. When the
    // configuration cannot be read it turns the SDK off and shows the problem instead.
    void start(NetworkMonitor& network, InitStartGate::Preparation prepareDeviceInfo);
    // The configuration problem found at the start, shown again unless its alert is open;
    // nothing without one.
    void showConfigurationProblem();
    // Init failed at least once and has not finished since.
    bool retrying() const { return retrying_; }
    // Loads every configuration table now.
    static void warmUpConfig();
    // Sends the init request unless one is running or done.
    void requestSDKInit();
    void handleInitFailure(const platform::Error& error);
    // The delay before the next init after a failure without the retry code.
    std::chrono::milliseconds nextRetryDelay() const { return retryBackoff_.peek(); }
    bool retryPending() const { return retryTimer_.isActive(); }

  private:
    void handleInitNotification(const nlohmann::json& object);
    void finishInit(const nlohmann::json& response);
    void scheduleRetry();
    void setRetrying(bool retrying);

    SDKConfig& config_;
    APIClient& api_;
    const ManagerServices& services_;
    std::function<void()> resumeLogin_;
    platform::ObserverToken initObserver_;
    std::unique_ptr<InitStartGate> startGate_;
    platform::Timer retryTimer_;
    // Two seconds doubling to a minute, the retry pace of the server calls.
    platform::Backoff retryBackoff_{std::chrono::seconds(2), std::chrono::minutes(1)};
    bool retrying_ = false;
    std::optional<std::string> configurationProblem_;
    bool configurationAlertOpen_ = false;
    platform::LifetimeGuard lifetime_;
};

}  // namespace sdk
