#include "app/SDKStartup.h"

#include "app/SDKInterfaceBridge.h"
#include "core/SDKManager.h"
#include "core/ServerAlert.h"
#include "core/network/APIClient.h"
#include "payments/PurchaseFlowController.h"
#include "payments/chooser/PayMethodViewController.h"
#include "platform/store/PurchaseSheet.h"

namespace sdk {

void SDKStartup::start() {
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    SDKInterfaceBridge::install();
    SDKManager::bootstrap();
    // After the bootstrap, which names the configuration the flow's API client is built from:
    // the purchase flow over the container's store, which asks the player on its own sheet.
    platform::store::installPurchaseSheet(platform::store::Store::shared());
    PurchaseFlow::install(PurchaseFlowController::shared());
    PayMethodViewController::registerScreen();
    // After the bootstrap, which names the configuration the API client is built from. Answers
    // arrive on the run loop, which has not run yet, so no alert comes before the handler.
    APIClient::shared().setServerAlertHandler(ServerAlert::show);
}

}  // namespace sdk
