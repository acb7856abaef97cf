#pragma once

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/interfaces/PayRequest.h"
#include "core/interfaces/RoleInfo.h"
#include "platform/runtime/LifetimeGuard.h"

namespace sdk {

class APIClient;
class SDKConfig;
struct ManagerServices;

// The mode in which an outside channel platform does login, pay, role report and logout; it is
// on when the server named a channel platform. Each "IfNeeded" step answers whether the channel
// platform took the step over. Main thread.
class ChannelPlatformMode {
  public:
    using LoginSuccess = std::function<void(const nlohmann::json& response)>;

    ChannelPlatformMode(const SDKConfig& config, APIClient& api, const ManagerServices& services,
                        LoginSuccess loginSuccess);
    ChannelPlatformMode(const ChannelPlatformMode&) = delete;
    ChannelPlatformMode& operator=(const ChannelPlatformMode&) = delete;

    // In the mode, when the server lists exactly one login method and it is the channel's.
    bool startChannelLoginIfNeeded();
    void startChannelLogin();
    void logoutChannelPlatformIfNeeded();
    // In the mode, when the pay type holds the channel marker.
    bool channelPayIfNeeded(const PayRequest& order, const std::string& payType);
    void payThroughChannelPlatform(const PayRequest& order);
    void submitChannelRoleInfoIfNeeded(const RoleInfo& role);
    void submitChannelRoleInfo(const RoleInfo& role);

  private:
    const SDKConfig& config_;
    APIClient& api_;
    const ManagerServices& services_;
    LoginSuccess loginSuccess_;
    platform::LifetimeGuard lifetime_;
};

}  // namespace sdk
