#pragma once

#include <functional>
#include <string>

#include "platform/runtime/MainLoop.h"
#include "platform/ui/Button.h"

namespace sdk {

// The send-code button: a tap disables it and counts down one second at a time before a code can
// be asked for again. The count starts on the tap itself; a screen whose request failed stops it
// at once. The timer is the button's own and ends with it. Main thread only.
class CountdownButton : public platform::ui::Button {
  public:
    static constexpr int duration = 60;

    CountdownButton();
    ~CountdownButton() override;

    // Runs on every tap, after the countdown has started.
    void setSendCodeHandler(std::function<void()> handler) {
        sendCodeHandler_ = std::move(handler);
    }

    void startCountdown();
    // Back to idle: enabled, with the normal title. Nothing visible changes when idle.
    void stopCountdown();

    bool isCounting() const { return countdownTimer_.isActive(); }
    int remainingSeconds() const { return remainingSeconds_; }
    const std::string& normalTitle() const { return normalTitle_; }

  private:
    void tick();
    void showRemainingSeconds();

    std::string normalTitle_;
    int remainingSeconds_ = 0;
    platform::Timer countdownTimer_;
    std::function<void()> sendCodeHandler_;
};

}  // namespace sdk
