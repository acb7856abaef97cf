/*
 * Drives the controller and the platform's application through the same state changes. Each move
 * checks the platform's current state first, so a repeated or untimely call does nothing.
 */
#include "engine/ApplicationLifecycle.h"

#include "engine/velmora/HostAppController.h"
#include "platform/device/Application.h"

namespace engine {

using platform::Application;

ApplicationLifecycle::ApplicationLifecycle(velmora::HostAppController& controller)
    : controller_(controller) {}

bool ApplicationLifecycle::launch(const nlohmann::json& launchOptions) {
    return controller_.didFinishLaunchingWithOptions(launchOptions);
}

// From the background, the controller hears willEnterForeground and then didBecomeActive; from
// inactive, only the latter.
void ApplicationLifecycle::becomeActive() {
    enterForeground();
    if (Application::shared().state() == Application::State::inactive) {
        Application::shared().becomeActive();
        controller_.didBecomeActive();
    }
}

void ApplicationLifecycle::resignActive() {
    if (Application::shared().state() == Application::State::active) {
        controller_.willResignActive();
        Application::shared().resignActive();
    }
}

void ApplicationLifecycle::enterBackground() {
    // Does nothing unless the app is active, so an app that is already inactive gets no second
    // willResignActive.
    resignActive();
    if (Application::shared().state() == Application::State::inactive) {
        Application::shared().enterBackground();
        controller_.didEnterBackground();
    }
}

void ApplicationLifecycle::enterForeground() {
    if (Application::shared().state() == Application::State::background) {
        controller_.willEnterForeground();
        Application::shared().enterForeground();
    }
}

void ApplicationLifecycle::terminate() {
    if (!terminated_) {
        // Set before the call, so a terminate() made from within willTerminate() does nothing.
        terminated_ = true;
        controller_.willTerminate();
    }
}

}  // namespace engine
