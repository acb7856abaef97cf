#include "app/SDKStartup.h"

#include "app/SDKInterfaceBridge.h"
#include "core/SDKManager.h"

namespace sdk {

void SDKStartup::start() {
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    SDKInterfaceBridge::install();
    SDKManager::bootstrap();
}

}  // namespace sdk
