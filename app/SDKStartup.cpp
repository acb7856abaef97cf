#include "app/SDKStartup.h"

#include "app/SDKInterfaceBridge.h"
#include "core/ManagerWebBridgeHost.h"
#include "core/SDKManager.h"
#include "core/ServerAlert.h"
#include "core/network/APIClient.h"
#include "ui/web/WebLayer.h"

namespace sdk {

void SDKStartup::start() {
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    SDKInterfaceBridge::install();
    SDKManager::bootstrap();
    // After the bootstrap, which names the configuration the API client is built from. Answers
    // arrive on the run loop, which has not run yet, so no alert comes before the handler.
    APIClient::shared().setServerAlertHandler(ServerAlert::show);
    static const auto webHost =
        std::make_shared<ManagerWebBridgeHost>(SDKManager::shared(), APIClient::shared());
    WebBridgeHost::install(webHost);
    WebLayer::install();
}

}  // namespace sdk
