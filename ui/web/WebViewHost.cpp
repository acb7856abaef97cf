#include "ui/web/WebViewHost.h"

namespace sdk {

WebViewHost::WebViewHost(std::unique_ptr<platform::WebView> webView)
    : webView_(std::move(webView)) {
    setNativeWidget(webView_->nativeWidget());
}

WebViewHost::~WebViewHost() {
    setNativeWidget(nullptr);
}

void WebViewHost::layoutSubviews() {
    NativeView::layoutSubviews();
    const platform::ui::Rect place = frameInWindow();
    webView_->setFrame({place.x(), place.y(), place.width(), place.height()});
}

}  // namespace sdk
