#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/interfaces/WebBridgeHandler.h"

namespace sdk {

class SDKConfig;
struct ManagerServices;

// Links: the URL that launched or opened the app, links the SDK's pages and the purchase flow
// open, and the web portal's page for a parameter. Links with the SDK's scheme go to the web
// bridge; the partners get the others the app is opened with. Main thread.
class LinkOpener {
  public:
    LinkOpener(SDKConfig& config, const ManagerServices& services);
    LinkOpener(const LinkOpener&) = delete;
    LinkOpener& operator=(const LinkOpener&) = delete;

    // Either may be null.
    void didFinishLaunching(const nlohmann::json& launchOptions,
                            const nlohmann::json& connectionOptions);
    bool handleOpenURL(const std::string& url, const nlohmann::json& options,
                       const nlohmann::json& urlContexts) const;
    // Links with the SDK's scheme go to the web bridge, others leave the app through the system's
    // URL opener.
    void openLink(const std::string& url) const;
    // Logged in only: the web portal's page for the parameter.
    void showLinkPageWithParameter(const std::string& parameter) const;

  private:
    // Hands a URL of the SDK's scheme to the web bridge; false for any other URL.
    bool handleSDKSchemeURL(const std::string& url, WebBridgeSource source) const;

    SDKConfig& config_;
    const ManagerServices& services_;
};

}  // namespace sdk
