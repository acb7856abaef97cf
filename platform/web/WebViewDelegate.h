#pragma once

#include <string>

#include "platform/web/ScriptDialogReply.h"
#include "platform/web/WebViewTypes.h"

namespace platform {

class WebView;

// What a web view asks of and tells its owner. Every method has a default: navigations
// are allowed, new windows and dialogs are refused, events are ignored. All calls come
// on the main thread.
class WebViewDelegate {
  public:
    virtual ~WebViewDelegate() = default;

    // Asked before the view (or one of its frames) goes to a new address.
    virtual NavigationDecision decideNavigation(WebView&, const NavigationAction&) {
        return NavigationDecision::allow;
    }
    // The page asked for a new window (a link with a target, window.open). The view never
    // opens one itself; the owner may load the address in this view.
    virtual void didRequestNewWindow(WebView&, const NavigationAction&) {}

    virtual void didStartLoading(WebView&) {}
    virtual void didFinishLoading(WebView&) {}
    virtual void didFailLoading(WebView&, const LoadFailure&) {}

    // The default reply, dropped unanswered, dismisses the dialog.
    virtual void runScriptDialog(WebView&, const ScriptDialog&, ScriptDialogReply) {}

    virtual void didChangeTitle(WebView&, const std::string& /*title*/) {}
    virtual void didChangeUrl(WebView&, const std::string& /*url*/) {}
};

}  // namespace platform
