#include "ui/web/WebLayer.h"

#include <memory>

#include "ui/web/WebBridgeActionHandler.h"
#include "ui/web/WebScreens.h"

namespace sdk {

void WebLayer::install() {
    static const auto bridge = std::make_shared<WebBridgeActionHandler>();
    WebScreens::registerScreens();
    WebBridgeHandler::install(bridge);
}

}  // namespace sdk
