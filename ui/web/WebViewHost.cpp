#include "ui/web/WebViewHost.h"

#include "platform/ui/Touch.h"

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
    const bool resized = place.size != laidOutSize_;
    laidOutSize_ = place.size;
    webView_->setFrame({place.x(), place.y(), place.width(), place.height()});
    // The page lays itself out again at its new size, and its links move with it: until they
    // are read again none is offered.
    if (resized) {
        setElements({});
        refreshElements();
    }
}

void WebViewHost::refreshElements() {
    // The view never answers after it is gone, and it goes with this host.
    webView_->readElements([this](std::vector<platform::PageElement> found) {
        std::vector<Element> elements;
        for (auto& element : found) {
            elements.push_back(
                {std::move(element.name), {element.x, element.y, element.width, element.height}});
        }
        setElements(std::move(elements));
    });
}

void WebViewHost::touchesBegan(const platform::ui::Touch&) {}

void WebViewHost::touchesMoved(const platform::ui::Touch&) {}

void WebViewHost::touchesEnded(const platform::ui::Touch& touch) {
    const platform::ui::Point point = touch.locationIn(this);
    if (bounds().contains(point)) {
        webView_->click(point.x, point.y);
    }
}

void WebViewHost::touchesCancelled(const platform::ui::Touch&) {}

void WebViewHost::draw(cairo_t* cr) {
    NativeView::draw(cr);
    webView_->drawContents(cr);
}

}  // namespace sdk
