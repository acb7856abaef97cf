#pragma once

#include <functional>
#include <memory>

#include "platform/web/WebView.h"

namespace platform {

// Makes the web views screens show: the engine by default, loaded with the first view (see
// WebEngineLoader); tests install a maker of fakes so screens can be driven without it.
class WebViewFactory {
  public:
    using Maker = std::function<std::unique_ptr<WebView>(const WebViewSettings&)>;

    static WebViewFactory& shared();

    // Never null: when the engine cannot make a view, an UnavailableWebView whose loads fail
    // with the reason (WebViewError::engineUnavailable).
    std::unique_ptr<WebView> make(const WebViewSettings& settings = {});
    // An empty maker restores the engine.
    void setMaker(Maker maker);

  private:
    WebViewFactory() = default;
    Maker maker_;
};

}  // namespace platform
