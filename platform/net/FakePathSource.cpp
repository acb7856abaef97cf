/*
 * Posts the held path to the main loop as a report, and drops the report if its source is
 * destroyed or has no handler by then.
 */
#include "platform/net/FakePathSource.h"

namespace platform {

FakePathSource::FakePathSource(NetworkPath path) : path_(std::move(path)) {}

void FakePathSource::start(Handler handler) {
    handler_ = std::move(handler);
    started_ = true;
    postReport();
}

void FakePathSource::cancel() {
    cancelled_ = true;
    handler_ = nullptr;
}

void FakePathSource::setPath(NetworkPath path) {
    path_ = std::move(path);
    if (started_) {
        postReport();
    }
}

void FakePathSource::postReport() {
    MainLoop::shared().post([this, lifetime = std::weak_ptr<bool>(lifetime_), path = path_] {
        if (!lifetime.expired() && handler_) {
            // Called through a copy, because the handler may call cancel(), which clears handler_.
            auto handler = handler_;
            handler(path);
        }
    });
}

}  // namespace platform
