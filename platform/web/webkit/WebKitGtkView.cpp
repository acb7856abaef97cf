/*
 * Drives a WebKitGTK view and translates between its C callbacks and the WebView and delegate
 * types. The public methods call the engine straight away, while signals come back through the
 * static functions of Impl, which receive it as their last argument and pass the event to the
 * delegate. Asynchronous calls carry their completion in a heap object and share one cancellable,
 * so destroying the view drops what is pending. Until a window takes the widget it lives in an
 * offscreen window, whose surface serves drawContents. Posted work checks a weak token before it
 * touches the view.
 */
#include "platform/web/webkit/WebKitGtkView.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include <cairo.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>
#include <nlohmann/json.hpp>

#include "platform/runtime/BoundedJson.h"
#include "platform/runtime/MainLoop.h"
#include "platform/web/GtkEnvironment.h"
#include "platform/web/JavaScriptCall.h"
#include "platform/web/WebViewError.h"

namespace platform {

namespace {

// GLib getters answer null for a missing string, such as the title of a page without one, and
// building a std::string from null is undefined.
std::string text(const char* value) {
    return value ? value : "";
}

// Copies what it needs, so the caller can free the GError right afterwards.
Error errorFrom(const GError* error) {
    return Error{g_quark_to_string(error->domain), error->code, text(error->message)};
}

// Tells the cancellation set off by ~Impl from a real failure; completions are dropped for the
// first and told of the second.
bool isCancellation(const GError* error) {
    return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

#if defined(__SANITIZE_ADDRESS__)
// WebKit drops its shared script context a second after the last script value it made, and the
// engine's teardown of that context then runs through this program's copies of libstdc++
// templates, whose sanitizer checks misread the engine's objects (built without type
// information) and stop the program. Under the sanitizers the first context is kept for good.
void keepScriptContext(JSCValue* value) {
    static JSCContext* kept = nullptr;
    if (!kept) {
        kept = JSC_CONTEXT(g_object_ref(jsc_value_get_context(value)));
    }
}
#else
void keepScriptContext(JSCValue*) {}
#endif

// A script value as JSON; undefined and values JSON cannot express become null.
ScriptResult resultFrom(JSCValue* value) {
    // The value starts as JSON null and the error empty, so each early exit below is a successful
    // null.
    ScriptResult result;
    // Runs ahead of the undefined check so that a script without a result also pins the context.
    if (value) {
        keepScriptContext(value);
    }
    if (!value || jsc_value_is_undefined(value)) {
        return result;
    }
    gchar* json = jsc_value_to_json(value, 0);
    // Null here means the value has no JSON form, as with a function; the result then stays null
    // without an error.
    if (json) {
        // The page chooses the value, so its nesting is bounded like any text from outside.
        auto parsed = platform::BoundedJson::parse(json);
        g_free(json);
        // The parse gives either the JSON or a fault; a fault leaves the value null and sets the
        // error, so ok() turns false.
        if (auto* value = std::get_if<nlohmann::json>(&parsed)) {
            result.value = std::move(*value);
        } else {
            result.error =
                Error{WebViewError::domain, WebViewError::invalidScriptResult,
                      "the script's value " + platform::BoundedJson::describe(
                                                  std::get<platform::BoundedJson::Fault>(parsed))};
        }
    }
    return result;
}

NavigationType navigationTypeFrom(WebKitNavigationType type) {
    switch (type) {
        case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
            return NavigationType::linkClicked;
        case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
            return NavigationType::formSubmitted;
        case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
            return NavigationType::backForward;
        case WEBKIT_NAVIGATION_TYPE_RELOAD:
            return NavigationType::reload;
        case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED:
            return NavigationType::formResubmitted;
        default:
            return NavigationType::other;
    }
}

// isMainFrame stays empty, because the action does not name its frame.
NavigationAction actionFrom(WebKitNavigationAction* action) {
    NavigationAction result;
    result.url = text(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
    result.type = navigationTypeFrom(webkit_navigation_action_get_navigation_type(action));
    result.isUserGesture = webkit_navigation_action_is_user_gesture(action);
    return result;
}

// The state an asynchronous engine call carries to its callback. The callback never
// reaches the view: after the view is gone its calls are cancelled and dropped.
struct PendingScript {
    // Allocated when the call starts and owned by its finish callback, which frees it on every
    // path, cancellation included.
    ScriptCompletion completion;
};

struct PendingSnapshot {
    SnapshotCompletion completion;
};

// A page dialog waiting for its answer. Closing it resumes the page's script.
struct OpenDialog {
    explicit OpenDialog(WebKitScriptDialog* dialog) : dialog(webkit_script_dialog_ref(dialog)) {}
    ~OpenDialog() { webkit_script_dialog_unref(dialog); }
    OpenDialog(const OpenDialog&) = delete;
    OpenDialog& operator=(const OpenDialog&) = delete;

    // The flag makes closing happen once, whichever comes first: an answer, a deferred close or
    // the view's end. It is set before the call so that a nested close finds it already true.
    void close() {
        if (!closed) {
            closed = true;
            webkit_script_dialog_close(dialog);
        }
    }

    WebKitScriptDialog* dialog;
    bool closed = false;
};

// Cairo hands over the encoded image in pieces, and each is appended to the vector behind closure.
// Any status but success would end the writing.
cairo_status_t appendPng(void* closure, const unsigned char* data, unsigned int length) {
    auto* png = static_cast<std::vector<std::uint8_t>*>(closure);
    png->insert(png->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

struct WebKitGtkView::Impl {
    // User data of one message signal. It is owned by the connection, whose destroy notifier
    // deletes it, and names the handler instead of holding it, so the callback can be swapped
    // without reconnecting.
    struct HandlerBinding {
        Impl* impl;
        std::string name;
    };
    struct Handler {
        ScriptMessageHandler callback;
        // Needed to disconnect, because the connection's user data is the binding and not Impl.
        gulong signalId = 0;
    };

    WebKitGtkView& owner;
    WebViewDelegate* delegate = nullptr;
    // The offscreen window that holds the view from the start; a different parent means a window
    // has taken it.
    GtkWidget* host = nullptr;
    ::WebKitWebView* view = nullptr;
    WebKitUserContentManager* content = nullptr;
    // Shared by every script and snapshot call, so one cancel in the destructor reaches all of
    // them.
    GCancellable* cancellable = nullptr;
    std::map<std::string, Handler> handlers;
    // The frame as last asked for, with its fractions; GTK gets whole numbers.
    WebViewFrame frame;
    bool hidden = false;
    // WebKit still reports "finished" after a failed load; this keeps it from the delegate.
    bool currentLoadFailed = false;
    // Set by onTimeout just before it stops the load, and used up by onLoadFailed to tell that
    // stop from another one.
    bool timedOut = false;
    Timer loadTimeout;
    std::vector<std::weak_ptr<OpenDialog>> openDialogs;
    // True while the script-dialog signal runs, when closing a dialog has to wait.
    bool emittingDialog = false;
    // Expires with the view, so posted work can tell it is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    Impl(WebKitGtkView& owner, const WebViewSettings& settings) : owner(owner) {
        // Checked before anything is created: the destructor does not run for a constructor that
        // throws, so nothing may need releasing yet.
        if (!GtkEnvironment::ensure()) {
            throw std::runtime_error("a web view needs a display, and GTK could not open one");
        }
        // The manager has to exist first, since the view accepts one only at construction. Message
        // handlers and user scripts are added to it later.
        content = webkit_user_content_manager_new();
        // A new widget's reference is floating; sinking it gives Impl a reference of its own,
        // which keeps the view alive while it moves from the offscreen host to a window.
        view = WEBKIT_WEB_VIEW(g_object_ref_sink(
            g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr)));
        cancellable = g_cancellable_new();

        WebKitSettings* engine = webkit_web_view_get_settings(view);
        webkit_settings_set_enable_javascript(engine, settings.javaScriptEnabled);
        webkit_settings_set_javascript_can_open_windows_automatically(
            engine, settings.javaScriptCanOpenWindows);
        webkit_settings_set_minimum_font_size(engine, settings.minimumFontSize);

        // Zero alpha lets whatever lies behind the view show wherever the page paints no
        // background.
        const GdkRGBA clear{0, 0, 0, 0};
        webkit_web_view_set_background_color(view, &clear);

        g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), this);
        g_signal_connect(view, "create", G_CALLBACK(onCreate), this);
        g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), this);
        g_signal_connect(view, "load-failed", G_CALLBACK(onLoadFailed), this);
        g_signal_connect(view, "script-dialog", G_CALLBACK(onScriptDialog), this);
        g_signal_connect(view, "notify::title", G_CALLBACK(onTitleChanged), this);
        g_signal_connect(view, "notify::uri", G_CALLBACK(onUriChanged), this);

        // Gives the view a shown parent before any window wants it, so the page can be laid out
        // and painted, and drawContents has a surface to read.
        host = gtk_offscreen_window_new();
        gtk_container_add(GTK_CONTAINER(host), GTK_WIDGET(view));
        gtk_widget_show_all(host);
    }

    ~Impl() {
        // First, so that everything below already counts as after the view's end for posted tasks
        // and for a dialog signal still on the stack.
        alive.reset();
        // Keeps the teardown below from calling back into a half-destroyed Impl. Message signals
        // sit on the content manager with a binding as their data, so the loop disconnects them by
        // id.
        g_signal_handlers_disconnect_by_data(view, this);
        for (auto& [name, handler] : handlers) {
            g_signal_handler_disconnect(content, handler.signalId);
            webkit_user_content_manager_unregister_script_message_handler(content, name.c_str());
        }
        // A dialog still open is dismissed while its view exists; one whose signal is
        // still running (the delegate destroyed the view) is left to WebKit.
        for (auto& entry : openDialogs) {
            if (auto open = entry.lock()) {
                // With the flag set to closed, a reply that is answered or dropped later returns
                // at once and touches neither the dialog nor this object.
                if (emittingDialog) {
                    open->closed = true;
                } else {
                    open->close();
                }
            }
        }
        // Pending calls finish with a cancellation error; their callbacks then free their state
        // without running the completions.
        g_cancellable_cancel(cancellable);
        // Removes the view from whichever window holds it now, then the offscreen host.
        gtk_widget_destroy(GTK_WIDGET(view));
        gtk_widget_destroy(host);
        g_object_unref(view);
        g_object_unref(content);
        g_object_unref(cancellable);
    }

    // Runs a task on the main loop later, unless the view is gone by then.
    void later(std::function<void()> task) {
        // The task may hold a raw Impl pointer, as failLater's does, because it runs only if the
        // token can still be locked. The weak reference does not prolong the view's life.
        MainLoop::shared().post([guard = std::weak_ptr<bool>(alive), task = std::move(task)] {
            if (guard.lock()) {
                task();
            }
        });
    }

    // Reports a load that never reached the engine. Posting it lets load() return first, and the
    // delegate is read when the task runs, so one cleared meanwhile is not called. The failure is
    // provisional, as no page was committed.
    void failLater(const std::string& url, const Error& error) {
        later([this, failure = LoadFailure{url, error, true}] {
            if (delegate) {
                delegate->didFailLoading(owner, failure);
            }
        });
    }

    void onTimeout() {
        // A load that ended just before the timer fired must not leave the flag set for a later
        // failure.
        if (webkit_web_view_is_loading(view)) {
            // Set ahead of the stop, because the load-failed signal the stop causes reads it.
            timedOut = true;
            webkit_web_view_stop_loading(view);
        }
    }

    // Answering TRUE tells WebKit that the decision has been taken here; FALSE leaves responses to
    // its default handling.
    static gboolean onDecidePolicy(::WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, Impl* self) {
        if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
            return FALSE;
        }
        NavigationAction action =
            actionFrom(webkit_navigation_policy_decision_get_navigation_action(
                WEBKIT_NAVIGATION_POLICY_DECISION(decision)));
        // The decision object is held by the signal, so it may be answered even when the
        // delegate destroyed the view meanwhile.
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            // Refused before the delegate hears of it, so the refusal stands even if the delegate
            // loads the address in this view or destroys it.
            webkit_policy_decision_ignore(decision);
            if (self->delegate) {
                self->delegate->didRequestNewWindow(self->owner, action);
            }
            return TRUE;
        }
        // From here on only the decision is used, not self, which the delegate may have destroyed.
        const NavigationDecision answer =
            self->delegate ? self->delegate->decideNavigation(self->owner, action)
                           : NavigationDecision::allow;
        if (answer == NavigationDecision::allow) {
            webkit_policy_decision_use(decision);
        } else {
            webkit_policy_decision_ignore(decision);
        }
        return TRUE;
    }

    // Null gives WebKit no view to open, so the page gets no window; the delegate learns the
    // address and can act on it.
    static GtkWidget* onCreate(::WebKitWebView*, WebKitNavigationAction* navigation, Impl* self) {
        if (self->delegate) {
            self->delegate->didRequestNewWindow(self->owner, actionFrom(navigation));
        }
        return nullptr;
    }

    static void onLoadChanged(::WebKitWebView*, WebKitLoadEvent event, Impl* self) {
        if (event == WEBKIT_LOAD_STARTED) {
            // Each start clears the mark of the load before, or a good page after a failed one
            // would never be reported as finished.
            self->currentLoadFailed = false;
            if (self->delegate) {
                self->delegate->didStartLoading(self->owner);
            }
        } else if (event == WEBKIT_LOAD_FINISHED) {
            self->loadTimeout.cancel();
            // After a failure WebKit sends load-failed and then this event. The first sets the
            // mark, so the delegate hears of the failure and not of a finish as well.
            if (!self->currentLoadFailed && self->delegate) {
                self->delegate->didFinishLoading(self->owner);
            }
        }
    }

    static gboolean onLoadFailed(::WebKitWebView*, WebKitLoadEvent event, const char* uri,
                                 GError* error, Impl* self) {
        // All state is settled before the delegate is called, since it may start another load or
        // destroy the view from there.
        self->currentLoadFailed = true;
        self->loadTimeout.cancel();
        // Only a failure after the commit counts as not provisional: an error while the event is
        // still started or redirected gives true, one in the middle of a committed page gives
        // false.
        LoadFailure failure{text(uri), errorFrom(error), event != WEBKIT_LOAD_COMMITTED};
        // Stopping a load makes WebKit report a cancellation; for a stop by the timer the delegate
        // gets timedOut instead.
        if (self->timedOut) {
            self->timedOut = false;
            failure.error = Error{WebViewError::domain, WebViewError::timedOut,
                                  "the page did not load in time"};
        }
        if (self->delegate) {
            self->delegate->didFailLoading(self->owner, failure);
        }
        // Handled: no engine error page replaces what is shown.
        return TRUE;
    }

    static gboolean onScriptDialog(::WebKitWebView*, WebKitScriptDialog* dialog, Impl* self) {
        ScriptDialog request;
        const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
        request.message = text(webkit_script_dialog_get_message(dialog));
        if (type == WEBKIT_SCRIPT_DIALOG_PROMPT) {
            request.type = ScriptDialogType::prompt;
            request.defaultText = text(webkit_script_dialog_prompt_get_default_text(dialog));
        } else if (type == WEBKIT_SCRIPT_DIALOG_ALERT) {
            request.type = ScriptDialogType::alert;
        } else {
            // Covers confirm() and the question asked before leaving a page; both take a yes or
            // no.
            request.type = ScriptDialogType::confirm;
        }
        auto open = std::make_shared<OpenDialog>(dialog);
        // Entries of dialogs answered earlier are swept here, so the list does not grow with each
        // dialog.
        std::erase_if(self->openDialogs, [](const auto& entry) { return entry.expired(); });
        self->openDialogs.push_back(open);
        // The delegate may destroy the view inside the call below, so self is used afterwards only
        // if this can still be locked.
        std::weak_ptr<bool> guard = self->alive;
        self->emittingDialog = true;
        {
            // The inner block ends the reply's life while emittingDialog is still true. With no
            // delegate, or one that drops the reply at once, the dismissal is therefore deferred
            // like any other answer.
            ScriptDialogReply reply(
                [open, type, self, guard](bool accepted, const std::string& answer) {
                    // Also covers a reply kept beyond the view's life, as the destructor marks or
                    // closes each dialog still open.
                    if (open->closed) {
                        return;
                    }
                    // An alert has nothing to set and is just closed. A prompt that is declined
                    // keeps its text unset, which differs from accepting an empty text.
                    if (type == WEBKIT_SCRIPT_DIALOG_CONFIRM ||
                        type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
                        webkit_script_dialog_confirm_set_confirmed(open->dialog, accepted);
                    } else if (type == WEBKIT_SCRIPT_DIALOG_PROMPT && accepted) {
                        webkit_script_dialog_prompt_set_text(open->dialog, answer.c_str());
                    }
                    // WebKit releases the dialog itself once the signal returns, and fails if it
                    // was closed before that: an answer given during the signal closes it later.
                    if (guard.lock() && self->emittingDialog) {
                        MainLoop::shared().post([open] { open->close(); });
                    } else {
                        open->close();
                    }
                });
            if (self->delegate) {
                self->delegate->runScriptDialog(self->owner, request, std::move(reply));
            }
        }
        // Every answer given so far, and the dismissal of a reply dropped, is deferred.
        if (guard.lock()) {
            self->emittingDialog = false;
        }
        // Handled here, so WebKit does not show a dialog of its own.
        return TRUE;
    }

    static void onTitleChanged(::WebKitWebView* view, GParamSpec*, Impl* self) {
        if (self->delegate) {
            self->delegate->didChangeTitle(self->owner, text(webkit_web_view_get_title(view)));
        }
    }

    static void onUriChanged(::WebKitWebView* view, GParamSpec*, Impl* self) {
        if (self->delegate) {
            self->delegate->didChangeUrl(self->owner, text(webkit_web_view_get_uri(view)));
        }
    }

    static void onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* message,
                                HandlerBinding* binding) {
        Impl* self = binding->impl;
        // Looked up by name for each message, so it finds the callback that
        // addScriptMessageHandler stored last.
        auto found = self->handlers.find(binding->name);
        if (found == self->handlers.end()) {
            return;
        }
        // Borrowed from the message, so unlike the values in deliverScript it is not released
        // here.
        JSCValue* value = webkit_javascript_result_get_js_value(message);
        ScriptResult body = resultFrom(value);
        // Only a body beyond the parser's bounds or unreadable to it ends here. An undefined body
        // arrives as null and is delivered.
        if (body.error) {
            g_warning("web view: dropped a message to \"%s\" whose body is not JSON",
                      binding->name.c_str());
            return;
        }
        // A copy: the handler may remove itself or destroy the view.
        ScriptMessageHandler callback = found->second.callback;
        callback(ScriptMessage{binding->name, std::move(body.value)});
    }

    static void onScriptFinished(GObject* source, GAsyncResult* result, gpointer data) {
        // Takes the state back from the engine, so each return below frees it. Impl is not used,
        // because it may be gone when a cancelled call finishes.
        std::unique_ptr<PendingScript> pending(static_cast<PendingScript*>(data));
        GError* error = nullptr;
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
        deliverScript(*pending, value, error);
    }

    static void onFunctionFinished(GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<PendingScript> pending(static_cast<PendingScript*>(data));
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
            WEBKIT_WEB_VIEW(source), result, &error);
        deliverScript(*pending, value, error);
    }

    // Common end of evaluateJavaScript and callFunction; it owns both the error and the value and
    // releases whichever it was given. An empty completion is allowed, and a cancelled call ends
    // without a word.
    static void deliverScript(PendingScript& pending, JSCValue* value, GError* error) {
        if (error) {
            if (!isCancellation(error) && pending.completion) {
                pending.completion(ScriptResult{nullptr, errorFrom(error)});
            }
            g_error_free(error);
            return;
        }
        if (pending.completion) {
            pending.completion(resultFrom(value));
        }
        if (value) {
            g_object_unref(value);
        }
    }

    static void onSnapshotFinished(GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<PendingSnapshot> pending(static_cast<PendingSnapshot*>(data));
        GError* error = nullptr;
        cairo_surface_t* surface =
            webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
        // On an error there is no surface to release.
        if (error) {
            if (!isCancellation(error)) {
                pending->completion({}, errorFrom(error));
            }
            g_error_free(error);
            return;
        }
        std::vector<std::uint8_t> png;
        const cairo_status_t status = cairo_surface_write_to_png_stream(surface, appendPng, &png);
        // The encoded bytes are in png by now, so the surface can go before either outcome is
        // reported.
        cairo_surface_destroy(surface);
        if (status != CAIRO_STATUS_SUCCESS) {
            pending->completion({}, Error{WebViewError::domain, WebViewError::snapshotFailed,
                                          cairo_status_to_string(status)});
            return;
        }
        pending->completion(std::move(png), std::nullopt);
    }
};

WebKitGtkView::WebKitGtkView(const WebViewSettings& settings)
    : impl_(std::make_unique<Impl>(*this, settings)) {}

WebKitGtkView::~WebKitGtkView() = default;

void WebKitGtkView::setDelegate(WebViewDelegate* delegate) {
    impl_->delegate = delegate;
}

void WebKitGtkView::load(const LoadRequest& request) {
    // A request that fails validation leaves the current page, its load and its timer as they
    // were.
    if (auto error = request.validationError()) {
        impl_->failLater(request.url, *error);
        return;
    }
    WebKitURIRequest* engineRequest = webkit_uri_request_new(request.url.c_str());
    // Only HTTP(S) requests carry headers.
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(engineRequest)) {
        for (const auto& [name, value] : request.headers) {
            soup_message_headers_replace(headers, name.c_str(), value.c_str());
        }
        // Applied after the request's own headers, so it wins: a request with Cache-Control set to
        // max-age=60 and ignoreCache still sends no-cache.
        if (request.ignoreCache) {
            soup_message_headers_replace(headers, "Cache-Control", "no-cache");
            soup_message_headers_replace(headers, "Pragma", "no-cache");
        }
    }
    // The flag and timer belong to the load before; left running, the old timer could stop this
    // one early.
    impl_->timedOut = false;
    impl_->loadTimeout.cancel();
    if (request.timeout) {
        impl_->loadTimeout = MainLoop::shared().schedule(
            *request.timeout, [impl = impl_.get()] { impl->onTimeout(); });
    }
    webkit_web_view_load_request(impl_->view, engineRequest);
    g_object_unref(engineRequest);
}

void WebKitGtkView::loadHtml(const std::string& html, const std::string& baseUrl) {
    // HTML given directly has no time limit, and the limit of an earlier load must not cut it
    // short.
    impl_->loadTimeout.cancel();
    // An empty base is passed as null, for which WebKit uses about:blank.
    webkit_web_view_load_html(impl_->view, html.c_str(),
                              baseUrl.empty() ? nullptr : baseUrl.c_str());
}

void WebKitGtkView::reload() {
    webkit_web_view_reload(impl_->view);
}

void WebKitGtkView::stopLoading() {
    webkit_web_view_stop_loading(impl_->view);
}

bool WebKitGtkView::canGoBack() const {
    return webkit_web_view_can_go_back(impl_->view);
}

void WebKitGtkView::goBack() {
    webkit_web_view_go_back(impl_->view);
}

bool WebKitGtkView::isLoading() const {
    return webkit_web_view_is_loading(impl_->view);
}

double WebKitGtkView::estimatedProgress() const {
    return webkit_web_view_get_estimated_load_progress(impl_->view);
}

std::string WebKitGtkView::url() const {
    return text(webkit_web_view_get_uri(impl_->view));
}

std::string WebKitGtkView::title() const {
    return text(webkit_web_view_get_title(impl_->view));
}

void WebKitGtkView::evaluateJavaScript(const std::string& script, ScriptCompletion completion) {
    // The length is passed, so the script may contain any byte. The first null selects the page's
    // own script world, which lets the script see the page's functions and variables.
    webkit_web_view_evaluate_javascript(
        impl_->view, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
        impl_->cancellable, Impl::onScriptFinished, new PendingScript{std::move(completion)});
}

void WebKitGtkView::callFunction(const std::string& functionName, const nlohmann::json& arguments,
                                 ScriptCompletion completion) {
    const JavaScriptCall call(functionName, arguments);
    if (!call.hasValidName()) {
        // Posted instead of called here, so the completion runs after callFunction has returned,
        // as it does for a call that reaches the engine, and is dropped with the view.
        impl_->later([completion = std::move(completion), functionName] {
            if (completion) {
                completion(ScriptResult{
                    nullptr, Error{WebViewError::domain, WebViewError::invalidFunctionName,
                                   "not a function name: " + functionName}});
            }
        });
        return;
    }
    // WebKit runs this text as the body of an async function, so without the return the result
    // would be undefined. Returning a promise makes the engine wait for its value.
    const std::string body = "return " + call.expression() + ";";
    webkit_web_view_call_async_javascript_function(
        impl_->view, body.data(), static_cast<gssize>(body.size()), nullptr, nullptr, nullptr,
        impl_->cancellable, Impl::onFunctionFinished, new PendingScript{std::move(completion)});
}

void WebKitGtkView::addScriptMessageHandler(const std::string& name, ScriptMessageHandler handler) {
    auto found = impl_->handlers.find(name);
    // A known name keeps its registration and signal and only changes its callback; WebKit refuses
    // to register a name twice.
    if (found != impl_->handlers.end()) {
        found->second.callback = std::move(handler);
        return;
    }
    if (!webkit_user_content_manager_register_script_message_handler(impl_->content,
                                                                     name.c_str())) {
        g_warning("web view: could not register the script message handler \"%s\"", name.c_str());
        return;
    }
    // The detail after the colons limits the signal to one name: for a handler called login it is
    // script-message-received::login.
    const std::string signal = "script-message-received::" + name;
    const gulong id = g_signal_connect_data(
        impl_->content, signal.c_str(), G_CALLBACK(Impl::onScriptMessage),
        new Impl::HandlerBinding{impl_.get(), name},
        [](gpointer data, GClosure*) { delete static_cast<Impl::HandlerBinding*>(data); },
        GConnectFlags{});
    impl_->handlers[name] = Impl::Handler{std::move(handler), id};
}

void WebKitGtkView::removeScriptMessageHandler(const std::string& name) {
    auto found = impl_->handlers.find(name);
    if (found == impl_->handlers.end()) {
        return;
    }
    // Disconnecting also lets go of the binding. The map entry goes last, because its signal id is
    // needed here.
    g_signal_handler_disconnect(impl_->content, found->second.signalId);
    webkit_user_content_manager_unregister_script_message_handler(impl_->content, name.c_str());
    impl_->handlers.erase(found);
}

void WebKitGtkView::addUserScript(const UserScript& script) {
    WebKitUserScript* engineScript =
        webkit_user_script_new(script.source.c_str(),
                               script.mainFrameOnly ? WEBKIT_USER_CONTENT_INJECT_TOP_FRAME
                                                    : WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
    webkit_user_content_manager_add_script(impl_->content, engineScript);
    // The manager holds its own reference, so this one is given back.
    webkit_user_script_unref(engineScript);
}

void WebKitGtkView::removeAllUserScripts() {
    webkit_user_content_manager_remove_all_scripts(impl_->content);
}

void WebKitGtkView::snapshot(SnapshotCompletion completion) {
    // The transparent option keeps the areas the page leaves unpainted clear in the PNG, in line
    // with the view's clear background.
    webkit_web_view_get_snapshot(
        impl_->view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_TRANSPARENT_BACKGROUND,
        impl_->cancellable, Impl::onSnapshotFinished, new PendingSnapshot{std::move(completion)});
}

void WebKitGtkView::setFrame(const WebViewFrame& frame) {
    impl_->frame = frame;
    GtkWidget* widget = GTK_WIDGET(impl_->view);
    // Fractions are cut off and negatives become 0: a size of 320.7 by -4 asks for 320 by 0. GTK
    // reads -1 as no request at all, so it must not get through.
    gtk_widget_set_size_request(widget, std::max(0, static_cast<int>(frame.width)),
                                std::max(0, static_cast<int>(frame.height)));
    GtkWidget* parent = gtk_widget_get_parent(widget);
    // The position counts only inside a GtkFixed. In the offscreen host the page always starts at
    // the corner, and under any other parent only the size is asked for.
    if (parent == impl_->host) {
        // Nothing drives the hidden host window's layout passes: the engine gets the page's new
        // size now, or its page keeps the size it had.
        gtk_container_check_resize(GTK_CONTAINER(impl_->host));
    } else if (parent && GTK_IS_FIXED(parent)) {
        gtk_fixed_move(GTK_FIXED(parent), widget, static_cast<int>(frame.x),
                       static_cast<int>(frame.y));
    }
}

WebViewFrame WebKitGtkView::frame() const {
    return impl_->frame;
}

void WebKitGtkView::setHidden(bool hidden) {
    impl_->hidden = hidden;
    gtk_widget_set_visible(GTK_WIDGET(impl_->view), !hidden);
}

bool WebKitGtkView::isHidden() const {
    return impl_->hidden;
}

// Borrowed: Impl keeps its own reference, so a container may drop the widget without destroying
// the view.
GtkWidget* WebKitGtkView::nativeWidget() {
    return GTK_WIDGET(impl_->view);
}

void WebKitGtkView::click(double x, double y) {
    // JSON numbers: the C library's locale would write a decimal comma in some languages.
    evaluateJavaScript(
        "(function (x, y) { var e = document.elementFromPoint(x, y);"
        " if (e) { e.click(); } })(" +
            nlohmann::json(x).dump() + ", " + nlohmann::json(y).dump() + ");",
        {});
}

void WebKitGtkView::readElements(ElementsCompletion completion) {
    // A node list has no map of its own, so the array's is borrowed; the real array it returns
    // converts to a JSON array.
    static constexpr const char* script =
        "Array.prototype.map.call(document.querySelectorAll('a, button'), function (e) {"
        " var r = e.getBoundingClientRect();"
        " return {name: e.textContent.trim(), x: r.left, y: r.top, width: r.width,"
        " height: r.height}; })";
    evaluateJavaScript(script, [completion = std::move(completion)](const ScriptResult& result) {
        // A missing or non-numeric field counts as 0, so one odd value does not lose the element.
        const auto number = [](const nlohmann::json& entry, const char* key) {
            const auto it = entry.find(key);
            return it != entry.end() && it->is_number() ? it->get<double>() : 0.0;
        };
        std::vector<PageElement> elements;
        // A script that failed has a null value, so the completion still runs, with an empty list.
        for (const auto& entry : result.value.is_array() ? result.value : nlohmann::json::array()) {
            const auto name = entry.is_object() ? entry.find("name") : entry.end();
            // Elements without text are skipped: a link reading Help and a button holding just an
            // icon give one element. The types are checked because the page's scripts can alter
            // what the query returns.
            if (!entry.is_object() || name == entry.end() || !name->is_string() ||
                name->get<std::string>().empty()) {
                continue;
            }
            elements.push_back({name->get<std::string>(), number(entry, "x"), number(entry, "y"),
                                number(entry, "width"), number(entry, "height")});
        }
        if (completion) {
            completion(std::move(elements));
        }
    });
}

void WebKitGtkView::drawContents(cairo_t* cr) {
    GtkWidget* widget = GTK_WIDGET(impl_->view);
    // Draws only from the offscreen host. Under another parent the window paints the view itself,
    // and a hidden or unrealized view has nothing to show.
    if (gtk_widget_get_parent(widget) != impl_->host || impl_->hidden ||
        !gtk_widget_get_realized(widget)) {
        return;
    }
    // What the host window painted last, in its own paint cycle (the engine shows a new frame
    // only once the window has painted the one before).
    cairo_surface_t* painted = gtk_offscreen_window_get_surface(GTK_OFFSCREEN_WINDOW(impl_->host));
    // The surface belongs to the offscreen window and is not released here; it is null when there
    // is none to copy.
    if (painted) {
        cairo_set_source_surface(cr, painted, 0, 0);
        // Limits the copy to the view's own area, leaving the rest of the caller's picture
        // untouched.
        cairo_rectangle(cr, 0, 0, gtk_widget_get_allocated_width(widget),
                        gtk_widget_get_allocated_height(widget));
        cairo_fill(cr);
    }
}

}  // namespace platform
