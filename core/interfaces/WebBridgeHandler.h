#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/interfaces/InstalledInterface.h"

namespace platform {
class WebView;
}

namespace sdk {

// Where a bridge action came from: a trusted page of the SDK (with its web view), a link the SDK
// itself opens, or a URL the app was opened with from outside, which may run only the actions
// that cannot hurt the player.
enum class WebBridgeSource { page = 0, sdk = 1, outside = 2 };

// Runs the actions of the SDK's web bridge, also for links with the SDK's own scheme, which
// come without a web view; the web layer installs it. Main thread.
class WebBridgeHandler : public InstalledInterface<WebBridgeHandler> {
  public:
    virtual ~WebBridgeHandler() = default;

    virtual void handle(platform::WebView* webView, const std::string& action,
                        const nlohmann::json& parameters, WebBridgeSource source) = 0;
};

}  // namespace sdk
