#pragma once

namespace platform {

// The app's life-cycle state. The owner of the main loop (the launcher, the
// window backend) reports the changes; each change is posted on the shared
// NotificationCenter under the names below, with a null object. Main thread.
class Application {
  public:
    enum class State { active = 0, inactive = 1, background = 2 };

    static constexpr const char* didBecomeActiveNotification = "ApplicationDidBecomeActive";
    static constexpr const char* willResignActiveNotification = "ApplicationWillResignActive";
    static constexpr const char* willEnterForegroundNotification = "ApplicationWillEnterForeground";
    static constexpr const char* didEnterBackgroundNotification = "ApplicationDidEnterBackground";

    static Application& shared();

    // Starts inactive, as a launching app is.
    State state() const { return state_; }

    // Each call passes through the states in between, posting each step's
    // notification in order (background -> active posts will-enter-foreground,
    // then did-become-active). A call for the state the app is in does nothing.
    void becomeActive();
    void resignActive();
    void enterBackground();
    void enterForeground();

  private:
    Application() = default;

    State state_ = State::inactive;
};

}  // namespace platform
