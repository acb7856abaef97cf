#include "platform/web/WebViewFactory.h"

#include "platform/web/WebKitGtkView.h"

namespace platform {

WebViewFactory& WebViewFactory::shared() {
    static WebViewFactory factory;
    return factory;
}

std::unique_ptr<WebView> WebViewFactory::make(const WebViewSettings& settings) {
    if (maker_) {
        return maker_(settings);
    }
    return std::make_unique<WebKitGtkView>(settings);
}

void WebViewFactory::setMaker(Maker maker) {
    maker_ = std::move(maker);
}

}  // namespace platform
