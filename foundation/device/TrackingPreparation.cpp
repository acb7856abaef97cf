#include "foundation/device/TrackingPreparation.h"

#include "foundation/config/ConfigFormat.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/device/AppInfo.h"
#include "foundation/logging/LogSite.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/device/Application.h"
#include "platform/runtime/MainLoop.h"

namespace sdk {

namespace {

using platform::Application;
using platform::TrackingAuthorization;

using TextEntry = std::optional<std::string> CoreStringTable::*;

// Every step logs a configured text at level 7; the line names the step that wrote it.
void log(TextEntry text, std::initializer_list<FormatArgument> arguments = {},
         LogSite where = LogSite::here()) {
    const auto& entry = SDKConfig::shared().strings().*text;
    if (!entry) {
        return;
    }
    SDKLogger::logMessage(LogLevels::kDebug, where.file, where.function, where.line, nullptr,
                          ConfigFormat::format(*entry, arguments));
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
    platform::assertMainThread();
    if (phase_ == Phase::running) {
        log(&CoreStringTable::trackingPrepareLogText1);
        waiting_.push_back(std::move(completion));
        return;
    }
    if (phase_ == Phase::done) {
        platform::MainLoop::shared().post(std::move(completion));
        return;
    }
    phase_ = Phase::running;
    waiting_.push_back(std::move(completion));
    log(&CoreStringTable::trackingPrepareLogText2);
    const auto status = currentStatus();
    log(&CoreStringTable::trackingPrepareLogText3, {nameOf(status), number(status)});
    switch (status) {
        case Status::restricted:
            log(&CoreStringTable::trackingPrepareLogText4);
            finish();
            break;
        case Status::denied:
            log(&CoreStringTable::trackingPrepareLogText5);
            finish();
            break;
        case Status::authorized:
            log(&CoreStringTable::trackingPrepareLogText6);
            finish();
            break;
        case Status::notDetermined:
            log(&CoreStringTable::trackingPrepareLogText7);
            requestWhenActive([this] { finish(); });
            break;
    }
}

void TrackingPreparation::requestWhenActive(Completion completion) {
    log(&CoreStringTable::trackingWaitLogText1);
    if (Application::shared().state() == Application::State::active) {
        // Already active: no activation would ever arrive to wait for.
        scheduleRequest(std::move(completion));
        return;
    }
    activation_ = platform::NotificationCenter::shared().addObserver(
        Application::didBecomeActiveNotification,
        [this, completion = std::move(completion)](const nlohmann::json&) {
            auto next = completion;
            activation_.remove();
            scheduleRequest(std::move(next));
        });
}

void TrackingPreparation::scheduleRequest(Completion completion) {
    log(&CoreStringTable::trackingWaitLogText2, {static_cast<long>(activationDelay.count())});
    timer_ = platform::MainLoop::shared().schedule(
        activationDelay,
        [this, completion = std::move(completion)] { requestIfStillActive(completion); });
    log(&CoreStringTable::trackingWaitLogText3);
}

void TrackingPreparation::requestIfStillActive(Completion completion) {
    const auto state = Application::shared().state();
    log(&CoreStringTable::trackingWaitLogText4,
        {AppInfo::applicationStateName(static_cast<long>(state))});
    if (state == Application::State::active) {
        log(&CoreStringTable::trackingWaitLogText5);
        request(std::move(completion));
        return;
    }
    log(&CoreStringTable::trackingWaitLogText6);
    log(&CoreStringTable::trackingWaitLogText7);
    activation_ = platform::NotificationCenter::shared().addObserver(
        Application::didBecomeActiveNotification,
        [this, completion = std::move(completion)](const nlohmann::json&) {
            auto next = completion;
            log(&CoreStringTable::trackingWaitLogText8);
            activation_.remove();
            log(&CoreStringTable::trackingWaitLogText9);
            request(std::move(next));
        });
}

void TrackingPreparation::request(Completion completion) {
    log(&CoreStringTable::trackingRequestLogText1);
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
    log(&CoreStringTable::trackingRequestLogText2);
    log(&CoreStringTable::trackingRequestLogText3, {nameOf(reported), number(reported)});
    log(&CoreStringTable::trackingRequestLogText4, {nameOf(current), number(current)});
    if (reported == Status::authorized || current == Status::authorized) {
        log(&CoreStringTable::trackingRequestLogText5);
        completion();
    } else if (current == Status::notDetermined) {
        log(&CoreStringTable::trackingRequestLogText6);
        requestWithRetry(completion, 0);
    } else {
        log(&CoreStringTable::trackingRequestLogText7);
        completion();
    }
}

void TrackingPreparation::requestWithRetry(Completion completion, int attempt) {
    const auto status = currentStatus();
    log(&CoreStringTable::trackingRetryLogText01, {attempt + 1, pollLimit, nameOf(status)});
    if (attempt < pollLimit && status == Status::notDetermined) {
        log(&CoreStringTable::trackingRetryLogText02, {attempt + 2});
        timer_ = platform::MainLoop::shared().schedule(
            pollInterval, [this, completion = std::move(completion), attempt] {
                requestWithRetry(completion, attempt + 1);
            });
        return;
    }
    if (attempt >= pollLimit) {
        log(&CoreStringTable::trackingRetryLogText03, {pollLimit});
        log(&CoreStringTable::trackingRetryLogText04, {nameOf(status)});
    } else {
        log(&CoreStringTable::trackingRetryLogText05, {nameOf(status)});
        log(status == Status::restricted ? &CoreStringTable::trackingRetryLogText06
            : status == Status::denied   ? &CoreStringTable::trackingRetryLogText07
                                         : &CoreStringTable::trackingRetryLogText08);
    }
    log(&CoreStringTable::trackingRetryLogText09);
    completion();
}

void TrackingPreparation::finish() {
    phase_ = Phase::done;
    log(&CoreStringTable::trackingPrepareLogText8);
    for (auto& completion : std::exchange(waiting_, {})) {
        platform::MainLoop::shared().post(std::move(completion));
    }
}

}  // namespace sdk
