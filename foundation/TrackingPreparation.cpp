/*
 * Settles the tracking authorization once and then releases the callers that waited for it.
 * prepare() moves phase_ to Running, reads the status and either finishes at once or, while the
 * user has not decided, goes through requestWhenActive(), scheduleRequest(),
 * requestIfStillActive() and request(). The answer reaches handleAnswer(), which may poll through
 * requestWithRetry() before the completion leads back to finish(). The members activation_ and
 * timer_ hold the pending wait of this one chain, so a second chain must not start while phase_ is
 * Running.
 */
#include "foundation/TrackingPreparation.h"

#include "foundation/AppInfo.h"
#include "foundation/AppInfoStandIns.h"
#include "foundation/ConfigFormat.h"
#include "platform/device/Application.h"

namespace sdk {

namespace {

using platform::Application;
using platform::TrackingAuthorization;

// The log line names the step that wrote it.
void log(const char* key, std::source_location where = std::source_location::current()) {
    standin::debugLog(standin::text(key), where);
}

// The text configured for the key is the pattern here, and the arguments fill its placeholders.
void log(const char* key, std::initializer_list<FormatArgument> arguments,
         std::source_location where = std::source_location::current()) {
    standin::debugLog(ConfigFormat::format(standin::text(key), arguments), where);
}

long number(TrackingAuthorization::Status status) {
    return static_cast<long>(status);
}

std::string nameOf(TrackingAuthorization::Status status) {
    return AppInfo::trackingStatusName(number(status));
}

TrackingAuthorization::Status currentStatus() {
    return TrackingAuthorization::shared().status();
}

}  // namespace

TrackingPreparation& TrackingPreparation::shared() {
    static TrackingPreparation preparation;
    return preparation;
}

void TrackingPreparation::prepare(Completion completion) {
    // A caller that arrives during the run joins the queue, so one authorization request serves
    // them all.
    if (phase_ == Phase::Running) {
        log("trackingPrepareLogText1");
        waiting_.push_back(std::move(completion));
        return;
    }
    if (phase_ == Phase::Done) {
        // Posted rather than called, so a late caller gets its completion through the main loop
        // just like the queued ones in finish().
        platform::MainLoop::shared().post(std::move(completion));
        return;
    }
    // The phase and the queue are set before the status is looked at: for a decided status
    // finish() runs within this very call and must find this caller's completion in waiting_.
    phase_ = Phase::Running;
    waiting_.push_back(std::move(completion));
    log("trackingPrepareLogText2");
    const auto status = currentStatus();
    log("trackingPrepareLogText3", {nameOf(status), number(status)});
    // Each case has to lead to finish(); otherwise phase_ stays Running and the queued completions
    // are never posted.
    switch (status) {
        case Status::Restricted:
            log("trackingPrepareLogText4");
            finish();
            break;
        case Status::Denied:
            log("trackingPrepareLogText5");
            finish();
            break;
        case Status::Authorized:
            log("trackingPrepareLogText6");
            finish();
            break;
        case Status::NotDetermined:
            log("trackingPrepareLogText7");
            requestWhenActive([this] { finish(); });
            break;
    }
}

void TrackingPreparation::requestWhenActive(Completion completion) {
    log("trackingWaitLogText1");
    if (Application::shared().state() == Application::State::Active) {
        // Already active: no activation would ever arrive to wait for.
        scheduleRequest(std::move(completion));
        return;
    }
    activation_ = platform::NotificationCenter::shared().addObserver(
        Application::didBecomeActiveNotification,
        [this, completion = std::move(completion)](const nlohmann::json&) {
            // The completion is copied to a local first, so it no longer depends on the
            // registration that remove() ends. Removing it makes this a one-time wait: a later
            // activation must not schedule a second request.
            auto next = completion;
            activation_.remove();
            scheduleRequest(std::move(next));
        });
}

void TrackingPreparation::scheduleRequest(Completion completion) {
    log("trackingWaitLogText2", {static_cast<long>(activationDelay.count())});
    timer_ = platform::MainLoop::shared().schedule(
        activationDelay,
        [this, completion = std::move(completion)] { requestIfStillActive(completion); });
    log("trackingWaitLogText3");
}

// The app may have left the foreground during the delay, so the state is read again. If it is not
// active, the next activation leads straight to request(), without a second delay.
void TrackingPreparation::requestIfStillActive(Completion completion) {
    const auto state = Application::shared().state();
    log("trackingWaitLogText4", {AppInfo::applicationStateName(static_cast<long>(state))});
    if (state == Application::State::Active) {
        log("trackingWaitLogText5");
        request(std::move(completion));
        return;
    }
    log("trackingWaitLogText6");
    log("trackingWaitLogText7");
    activation_ = platform::NotificationCenter::shared().addObserver(
        Application::didBecomeActiveNotification,
        [this, completion = std::move(completion)](const nlohmann::json&) {
            auto next = completion;
            log("trackingWaitLogText8");
            activation_.remove();
            log("trackingWaitLogText9");
            request(std::move(next));
        });
}

void TrackingPreparation::request(Completion completion) {
    log("trackingRequestLogText1");
    // The weak pointer is tested before `this` is touched: an answer that arrives after lifetime_
    // is gone is dropped, and its completion is not called.
    TrackingAuthorization::shared().requestAuthorization(
        [this, lifetime = std::weak_ptr<bool>(lifetime_),
         completion = std::move(completion)](Status reported) {
            if (!lifetime.expired()) {
                handleAnswer(reported, completion);
            }
        });
}

void TrackingPreparation::handleAnswer(Status reported, const Completion& completion) {
    const auto current = currentStatus();
    log("trackingRequestLogText2");
    log("trackingRequestLogText3", {nameOf(reported), number(reported)});
    log("trackingRequestLogText4", {nameOf(current), number(current)});
    // Either source saying Authorized is enough. A reported Denied while the current status is
    // still NotDetermined is not taken as final and starts the polling instead.
    if (reported == Status::Authorized || current == Status::Authorized) {
        log("trackingRequestLogText5");
        completion();
    } else if (current == Status::NotDetermined) {
        log("trackingRequestLogText6");
        requestWithRetry(completion, 0);
    } else {
        log("trackingRequestLogText7");
        completion();
    }
}

// Polling only reads the status again; it does not ask the user a second time. Attempts count from
// 0, so a pollLimit of 3 would give up to four reads with three waits between them.
void TrackingPreparation::requestWithRetry(Completion completion, int attempt) {
    const auto status = currentStatus();
    log("trackingRetryLogText01", {attempt + 1, pollLimit, nameOf(status)});
    if (attempt < pollLimit && status == Status::NotDetermined) {
        log("trackingRetryLogText02", {attempt + 2});
        timer_ = platform::MainLoop::shared().schedule(
            pollInterval, [this, completion = std::move(completion), attempt] {
                requestWithRetry(completion, attempt + 1);
            });
        return;
    }
    // Reaching the limit is tested first, so a decision seen on the very last read is logged as a
    // run-out limit. The completion is called either way.
    if (attempt >= pollLimit) {
        log("trackingRetryLogText03", {pollLimit});
        log("trackingRetryLogText04", {nameOf(status)});
    } else {
        log("trackingRetryLogText05", {nameOf(status)});
        log(status == Status::Restricted ? "trackingRetryLogText06"
            : status == Status::Denied   ? "trackingRetryLogText07"
                                         : "trackingRetryLogText08");
    }
    log("trackingRetryLogText09");
    completion();
}

void TrackingPreparation::finish() {
    phase_ = Phase::Done;
    log("trackingPrepareLogText8");
    // The queue is emptied before the completions are posted, and phase_ is already Done, so a
    // completion that calls prepare() again is posted directly and does not start a new run.
    for (auto& completion : std::exchange(waiting_, {})) {
        platform::MainLoop::shared().post(std::move(completion));
    }
}

}  // namespace sdk
