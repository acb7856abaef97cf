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
    void draw(cairo_t* cr) override;

    // Reads the page's links and buttons, by their text, as the elements a finger can reach.
    void refreshElements();

    // A tap on the page is the page's own: it reaches the page as a click at that point and
    // goes no further up.
    void touchesBegan(const platform::ui::Touch& touch) override;
    void touchesMoved(const platform::ui::Touch& touch) override;
    void touchesEnded(const platform::ui::Touch& touch) override;
    void touchesCancelled(const platform::ui::Touch& touch) override;

  private:
    std::unique_ptr<platform::WebView> webView_;
    platform::ui::Size laidOutSize_;
};

}  // namespace sdk
