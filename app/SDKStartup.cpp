#include "app/SDKStartup.h"

#include "adapters/PartnerAdapters.h"
#include "app/SDKInterfaceBridge.h"
#include "core/Corvantis.h"
#include "core/ManagerWebBridgeHost.h"
#include "core/SDKManager.h"
#include "core/ServerAlert.h"
#include "core/network/APIClient.h"
#include "core/network/HostRotation.h"
#include "core/session/SessionStore.h"
#include "payments/PurchaseFlowController.h"
#include "payments/chooser/PayMethodViewController.h"
#include "platform/net/CurlLibrary.h"
#include "platform/runtime/MainLoop.h"
#include "platform/runtime/SecureRandom.h"
#include "platform/store/PurchaseSheet.h"
#include "platform/store/RatingSheet.h"
#include "platform/store/Store.h"
#include "ui/web/WebLayer.h"

namespace sdk {

void SDKStartup::warmUp() {
    Corvantis::load();
    SDKManager::warmUpConfig();
    // Done here, it also comes before the logger is made, as the logger needs (see SDKLogger).
    platform::prepareSecureRandom();
}

void SDKStartup::start() {
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    // libcurl loads once the app has launched (SDKManager::didFinishLaunching), or at the
    // latest when the run loop first runs.
    platform::CurlLibrary::holdLoading();
    platform::MainLoop::shared().post([] { platform::CurlLibrary::loadInBackground(); });
    SDKInterfaceBridge::install();
    SDKManager::bootstrap();
    // After the bootstrap, which names the configuration, and before the run loop delivers the
    // init answer the tracking hub waits for.
    PartnerAdapters::install(
        HostRotation::shared().currentHost(),
        {[] { SDKManager::shared().logout(); },
         [](const nlohmann::json& value) {
             APIClient::shared().uploadAttributionValue(
                 value.is_string()
                     ? value.get<std::string>()
                     : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
         }},
        SessionStore::shared());
    // After the bootstrap, which names the configuration the flow's API client is built from:
    // the purchase flow over the container's store, which asks the player on its own sheet.
    platform::store::installPurchaseSheet(platform::store::Store::shared());
    PurchaseFlow::install(PurchaseFlowController::shared());
    PayMethodViewController::registerScreen();
    // After the bootstrap, which names the configuration the API client is built from. Answers
    // arrive on the run loop, which has not run yet, so no alert comes before the handler.
    APIClient::shared().setServerAlertHandler(ServerAlert::show);
    // The server's review push opens the store's rating sheet, set up at its first use.
    SDKManager::shared().push().setReviewRequester([] {
        auto& store = platform::store::Store::shared();
        static const bool sheetInstalled = [&store] {
            platform::store::installRatingSheet(store, platform::store::mainBundleAppName());
            return true;
        }();
        (void)sheetInstalled;
        store.reviewPrompt().requestReview();
    });
    static const auto webHost =
        std::make_shared<ManagerWebBridgeHost>(SDKManager::shared(), APIClient::shared());
    WebBridgeHost::install(webHost);
    WebLayer::install();
}

}  // namespace sdk
