#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/web/LoadRequest.h"
#include "platform/web/WebViewDelegate.h"
#include "platform/web/WebViewTypes.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _cairo cairo_t;

namespace platform {

// A web page view. Implementations: WebKitGtkView (the engine, in its own module),
// UnavailableWebView (when the engine cannot be had) and FakeWebView (records calls for tests).
// Used on the main thread only. Completions and handlers never run after the view is destroyed.
class WebView {
  public:
    virtual ~WebView() = default;

    // Non-owning; the delegate must outlive the view or be cleared first.
    virtual void setDelegate(WebViewDelegate* delegate) = 0;

    virtual void load(const LoadRequest& request) = 0;
    // baseUrl gives the page its origin and resolves its relative links; may be empty.
    virtual void loadHtml(const std::string& html, const std::string& baseUrl) = 0;
    virtual void reload() = 0;
    virtual void stopLoading() = 0;
    virtual bool canGoBack() const = 0;
    virtual void goBack() = 0;

    virtual bool isLoading() const = 0;
    // 0 to 1; 1 once the page has fully loaded.
    virtual double estimatedProgress() const = 0;
    virtual std::string url() const = 0;
    virtual std::string title() const = 0;

    virtual void evaluateJavaScript(const std::string& script,
                                    ScriptCompletion completion = {}) = 0;
    // Calls a page function by its dotted name with JSON arguments (an array: one element
    // per argument) and answers its result; a promise is awaited. A name that is not a
    // plain dotted path fails with WebViewError::invalidFunctionName and runs nothing.
    virtual void callFunction(const std::string& functionName, const nlohmann::json& arguments,
                              ScriptCompletion completion = {}) = 0;

    // Pages post to window.webkit.messageHandlers.<name>.postMessage(body). Adding a name
    // again replaces its handler.
    virtual void addScriptMessageHandler(const std::string& name, ScriptMessageHandler handler) = 0;
    virtual void removeScriptMessageHandler(const std::string& name) = 0;

    // Applies to pages loaded afterwards.
    virtual void addUserScript(const UserScript& script) = 0;
    virtual void removeAllUserScripts() = 0;

    virtual void snapshot(SnapshotCompletion completion) = 0;

    // Placement in the host window. The GTK window backend puts nativeWidget() into a
    // GtkFixed; the view then keeps itself at its frame there.
    virtual void setFrame(const WebViewFrame& frame) = 0;
    virtual WebViewFrame frame() const = 0;
    virtual void setHidden(bool hidden) = 0;
    virtual bool isHidden() const = 0;

    // The engine's widget, or null when there is none (the fake).
    virtual GtkWidget* nativeWidget() = 0;

    // Draws the page as it shows now, its top-left corner at the context's origin, while no
    // window shows the view itself (a window draws its native widgets on its own, and a copy
    // beneath would show through a transparent page): the headless screen's pictures.
    virtual void drawContents(cairo_t* cr) = 0;
    // A click at that point of the page (its top-left corner is 0, 0), as a tap of the headless
    // screen gives it: the element there gets the click a pointer would give it. In a window the
    // engine gets the pointer's own events.
    virtual void click(double x, double y) = 0;
    // The page's links and buttons that show text, for a headless finger to find by name.
    virtual void readElements(ElementsCompletion completion) = 0;
};

}  // namespace platform
