/*
 * Answers requests with the stored reason in place of a page. Loads report to the delegate through
 * failLoad(), scripts and function calls to their completion through failScript(), and both post
 * to the main loop, so no caller is called back before its own call returns.
 */
#include "platform/web/UnavailableWebView.h"

#include "platform/runtime/MainLoop.h"
#include "platform/web/WebViewDelegate.h"

namespace platform {

UnavailableWebView::UnavailableWebView(Error reason) : reason_(std::move(reason)) {}

void UnavailableWebView::load(const LoadRequest& request) {
    failLoad(request.url);
}

void UnavailableWebView::loadHtml(const std::string&, const std::string& baseUrl) {
    failLoad(baseUrl);
}

void UnavailableWebView::evaluateJavaScript(const std::string&, ScriptCompletion completion) {
    failScript(std::move(completion));
}

void UnavailableWebView::callFunction(const std::string&, const nlohmann::json&,
                                      ScriptCompletion completion) {
    failScript(std::move(completion));
}

void UnavailableWebView::snapshot(SnapshotCompletion completion) {
    if (completion) {
        MainLoop::shared().post(
            guard_.guard([this, completion = std::move(completion)] { completion({}, reason_); }));
    }
}

// No error is passed here: the caller gets an empty result, as from a page without elements.
void UnavailableWebView::readElements(ElementsCompletion completion) {
    if (completion) {
        MainLoop::shared().post(
            guard_.guard([completion = std::move(completion)] { completion({}); }));
    }
}

void UnavailableWebView::failLoad(const std::string& url) {
    MainLoop::shared().post(guard_.guard([this, url] {
        // The delegate is looked up when the task runs, so one set after load() still hears of the
        // failure, and one cleared by then is not called.
        if (delegate_ != nullptr) {
            delegate_->didFailLoading(*this, LoadFailure{url, reason_, true});
        }
    }));
}

void UnavailableWebView::failScript(ScriptCompletion completion) {
    // Without a completion there is nobody to tell, so nothing is posted.
    if (completion) {
        MainLoop::shared().post(guard_.guard([this, completion = std::move(completion)] {
            completion(ScriptResult{nullptr, reason_});
        }));
    }
}

}  // namespace platform
