#pragma once

#include <memory>

#include "platform/ui/NativeView.h"
#include "platform/web/WebView.h"

namespace sdk {

// The place of a web view in a screen's view tree: owns the view, hands its widget to the window
// backend, and keeps the view's frame at this view's place in its window.
class WebViewHost : public platform::ui::NativeView {
  public:
    explicit WebViewHost(std::unique_ptr<platform::WebView> webView);
    ~WebViewHost() override;

    platform::WebView& webView() const { return *webView_; }
    void layoutSubviews() override;

  private:
    std::unique_ptr<platform::WebView> webView_;
};

}  // namespace sdk
