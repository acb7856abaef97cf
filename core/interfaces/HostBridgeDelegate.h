#pragma once

#include <nlohmann/json_fwd.hpp>

namespace sdk {

// What the SDK tells the game. The SDK manager holds its delegate weakly and calls it on the
// main thread.
class HostBridgeDelegate {
  public:
    virtual ~HostBridgeDelegate() = default;

    // The stored user's login payload (id, name and token under the configured keys): a login
    // finished, or the game asked to log in while already logged in.
    virtual void loginDidSucceed(const nlohmann::json& payload) = 0;
    // A logout closed the SDK's windows.
    virtual void logoutDidFinish() = 0;
    // A pay request ended; not sent for pays started from a web page.
    virtual void payDidFinish(bool paid) = 0;
    virtual void roleReportDidFinish(bool reported) = 0;
};

}  // namespace sdk
