#include "app/GameAppDelegate.h"

#include "engine/velmora/HostAppControllerSubclass.h"
#include "engine/velmora/HostBundleValue.h"
#include "engine/velmora/HostResultBridge.h"

namespace sdk {
namespace {

const velmora::HostAppControllerSubclass<GameAppDelegate> registration{"GameAppDelegate"};

}  // namespace

nlohmann::json GameAppDelegate::hostBundleValue() {
    return velmora::hostValueForKey("Rozizozerez_eruvado");
}

// The SDK starts itself when it loads; the game only needs to hear that it may go on.
void GameAppDelegate::gameInitRequest() {
    velmora::HostResultBridge::initResult(true);
}

// The game's own logout is answered at once; the SDK's user stays logged in.
void GameAppDelegate::gameLogoutRequest(const std::string& /*value*/) {
    velmora::HostResultBridge::logoutResult("");
}

unsigned GameAppDelegate::supportedInterfaceOrientationsForWindow(
    const platform::ui::Window* /*window*/) {
    return velmora::interfaceOrientationMaskPortrait;
}

}  // namespace sdk
