#include "platform/web/WebViewFactory.h"

#include "platform/web/UnavailableWebView.h"
#include "platform/web/WebEngineLoader.h"

namespace platform {

WebViewFactory& WebViewFactory::shared() {
    static WebViewFactory factory;
    return factory;
}

std::unique_ptr<WebView> WebViewFactory::make(const WebViewSettings& settings) {
    if (maker_) {
        return maker_(settings);
    }
    Error error;
    if (auto view = WebEngineLoader::shared().makeView(settings, &error)) {
        return view;
    }
    return std::make_unique<UnavailableWebView>(std::move(error));
}

void WebViewFactory::setMaker(Maker maker) {
    maker_ = std::move(maker);
}

}  // namespace platform
