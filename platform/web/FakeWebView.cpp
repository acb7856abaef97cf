/*
 * Plays both sides of a web view in memory. Calls from the code under test are recorded or change
 * simple state, while the page-side methods update that state and call the delegate at once, if
 * one is set. Completions and the failure of an invalid load instead go through later() to the
 * main loop, so a test has to run the loop to see them. A valid load() only marks the view as
 * loading; the test moves it on with startLoading() and then finishLoading() or failLoading().
 */
#include "platform/web/FakeWebView.h"

#include "platform/runtime/MainLoop.h"
#include "platform/web/JavaScriptCall.h"
#include "platform/web/WebViewError.h"

namespace platform {

// Until setSnapshot() is called, snapshot() answers with this error and no image data.
FakeWebView::FakeWebView(const WebViewSettings& settings)
    : settings_(settings),
      snapshotError_(Error{WebViewError::domain, WebViewError::snapshotFailed,
                           "the fake web view was given no snapshot"}) {}

FakeWebView::~FakeWebView() = default;

void FakeWebView::later(std::function<void()> task) {
    MainLoop::shared().post(lifetime_.guard(std::move(task)));
}

// The names come in the map's sorted order, not in the order of registration.
std::vector<std::string> FakeWebView::messageHandlerNames() const {
    std::vector<std::string> names;
    for (const auto& entry : handlers_) {
        names.push_back(entry.first);
    }
    return names;
}

// Replaces both parts of the answer, so leaving out the error also clears the one set at
// construction.
void FakeWebView::setSnapshot(std::vector<std::uint8_t> png, std::optional<Error> error) {
    snapshotPng_ = std::move(png);
    snapshotError_ = std::move(error);
}

bool FakeWebView::postMessage(const std::string& name, const nlohmann::json& body) {
    auto found = handlers_.find(name);
    if (found == handlers_.end()) {
        return false;
    }
    // The handler is copied because it may remove or replace its own entry while it runs, which
    // would destroy the function being executed.
    ScriptMessageHandler handler = found->second;
    handler(ScriptMessage{name, body});
    return true;
}

NavigationDecision FakeWebView::navigate(const NavigationAction& action) {
    return delegate_ ? delegate_->decideNavigation(*this, action) : NavigationDecision::allow;
}

void FakeWebView::requestNewWindow(const NavigationAction& action) {
    if (delegate_) {
        delegate_->didRequestNewWindow(*this, action);
    }
}

// State changes before the delegate is told, here and in the other load events, so a delegate that
// asks isLoading() sees the new value.
void FakeWebView::startLoading() {
    loading_ = true;
    progress_ = 0.1;
    if (delegate_) {
        delegate_->didStartLoading(*this);
    }
}

void FakeWebView::finishLoading() {
    loading_ = false;
    progress_ = 1;
    if (delegate_) {
        delegate_->didFinishLoading(*this);
    }
}

// Progress keeps its last value: a failure right after startLoading() leaves it at 0.1.
void FakeWebView::failLoading(const LoadFailure& failure) {
    loading_ = false;
    if (delegate_) {
        delegate_->didFailLoading(*this, failure);
    }
}

// The returned answer is shared with the reply's callback, so it can fill in after this returns.
// If nobody keeps a copy of the reply, its end here dismisses the dialog, and the caller finds
// answered true and accepted false.
std::shared_ptr<const FakeWebView::DialogAnswer> FakeWebView::showDialog(
    const ScriptDialog& dialog) {
    auto answer = std::make_shared<DialogAnswer>();
    ScriptDialogReply reply([answer](bool accepted, const std::string& text) {
        answer->answered = true;
        answer->accepted = accepted;
        answer->text = text;
    });
    if (delegate_) {
        delegate_->runScriptDialog(*this, dialog, reply);
    }
    return answer;
}

void FakeWebView::changeTitle(const std::string& title) {
    title_ = title;
    if (delegate_) {
        delegate_->didChangeTitle(*this, title);
    }
}

void FakeWebView::changeUrl(const std::string& url) {
    url_ = url;
    if (delegate_) {
        delegate_->didChangeUrl(*this, url);
    }
}

void FakeWebView::load(const LoadRequest& request) {
    // An invalid request is not added to loads_ and leaves url_ alone; its failure reaches the
    // delegate from the main loop.
    if (auto error = request.validationError()) {
        later([this, failure = LoadFailure{request.url, *error, true}] { failLoading(failure); });
        return;
    }
    loads_.push_back(request);
    url_ = request.url;
    loading_ = true;
    progress_ = 0;
}

void FakeWebView::loadHtml(const std::string& html, const std::string& baseUrl) {
    htmlLoads_.push_back(HtmlLoad{html, baseUrl});
    url_ = baseUrl;
    loading_ = true;
    progress_ = 0;
}

void FakeWebView::stopLoading() {
    ++stopCount_;
    loading_ = false;
}

void FakeWebView::evaluateJavaScript(const std::string& script, ScriptCompletion completion) {
    evaluatedScripts_.push_back(script);
    // The responder runs now, even without a completion; only the delivery of its result waits.
    ScriptResult result = scriptResponder_ ? scriptResponder_(script) : ScriptResult{};
    if (completion) {
        later([completion = std::move(completion), result] { completion(result); });
    }
}

void FakeWebView::callFunction(const std::string& functionName, const nlohmann::json& arguments,
                               ScriptCompletion completion) {
    const JavaScriptCall call(functionName, arguments);
    ScriptResult result;
    if (!call.hasValidName()) {
        result.error = Error{WebViewError::domain, WebViewError::invalidFunctionName,
                             "not a function name: " + functionName};
    } else {
        // The arguments are recorded as JavaScriptCall holds them, always an array: 5 is recorded
        // as [5], while [1,2] stays as it is. A call with an invalid name is neither recorded nor
        // passed to the responder.
        FunctionCall recorded{call.functionName(), call.arguments()};
        functionCalls_.push_back(recorded);
        if (functionResponder_) {
            result = functionResponder_(recorded);
        }
    }
    if (completion) {
        later([completion = std::move(completion), result] { completion(result); });
    }
}

void FakeWebView::addScriptMessageHandler(const std::string& name, ScriptMessageHandler handler) {
    handlers_[name] = std::move(handler);
}

void FakeWebView::removeScriptMessageHandler(const std::string& name) {
    handlers_.erase(name);
}

void FakeWebView::snapshot(SnapshotCompletion completion) {
    // Image and error are captured at the time of the call, so a later setSnapshot() does not
    // change an answer already on its way.
    later([completion = std::move(completion), png = snapshotPng_, error = snapshotError_] {
        completion(png, error);
    });
}

void FakeWebView::readElements(ElementsCompletion completion) {
    later([completion = std::move(completion), elements = elements_] { completion(elements); });
}

}  // namespace platform
