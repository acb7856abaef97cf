#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/interfaces/InstalledInterface.h"

namespace platform::web {
class WebView;
}

namespace sdk {

// Runs the actions of the SDK's web bridge, also for links with the SDK's own scheme, which
// come without a web view; the web layer installs it. Main thread.
class WebBridgeHandler : public InstalledInterface<WebBridgeHandler> {
  public:
    virtual ~WebBridgeHandler() = default;

    virtual void handle(platform::web::WebView* webView, const std::string& action,
                        const nlohmann::json& parameters) = 0;
};

}  // namespace sdk
