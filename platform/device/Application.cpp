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
    PLATFORM_ASSERT_MAIN_THREAD();
    enterForeground();
    if (state_ == State::Inactive) {
        state_ = State::Active;
        NotificationCenter::shared().post(didBecomeActiveNotification);
    }
}

void Application::resignActive() {
    PLATFORM_ASSERT_MAIN_THREAD();
    if (state_ == State::Active) {
        // Observers still see the app active, as it is until they return.
        NotificationCenter::shared().post(willResignActiveNotification);
        state_ = State::Inactive;
    }
}

void Application::enterBackground() {
    PLATFORM_ASSERT_MAIN_THREAD();
    resignActive();
    if (state_ == State::Inactive) {
        state_ = State::Background;
        NotificationCenter::shared().post(didEnterBackgroundNotification);
    }
}

void Application::enterForeground() {
    PLATFORM_ASSERT_MAIN_THREAD();
    if (state_ == State::Background) {
        NotificationCenter::shared().post(willEnterForegroundNotification);
        state_ = State::Inactive;
    }
}

}  // namespace platform
