#include "platform/device/Application.h"

#include <nlohmann/json.hpp>

#include "platform/runtime/MainLoop.h"
#include "platform/runtime/NotificationCenter.h"

namespace platform {

Application& Application::shared() {
    static Application application;
    return application;
}

void Application::becomeActive() {
    platform::assertMainThread();
    enterForeground();
    if (state_ == State::inactive) {
        state_ = State::active;
        NotificationCenter::shared().post(didBecomeActiveNotification);
    }
}

void Application::resignActive() {
    platform::assertMainThread();
    if (state_ == State::active) {
        // Observers still see the app active, as it is until they return.
        NotificationCenter::shared().post(willResignActiveNotification);
        state_ = State::inactive;
    }
}

void Application::enterBackground() {
    platform::assertMainThread();
    resignActive();
    if (state_ == State::inactive) {
        state_ = State::background;
        NotificationCenter::shared().post(didEnterBackgroundNotification);
    }
}

void Application::enterForeground() {
    platform::assertMainThread();
    if (state_ == State::background) {
        NotificationCenter::shared().post(willEnterForegroundNotification);
        state_ = State::inactive;
    }
}

}  // namespace platform
