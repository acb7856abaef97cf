#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Window.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace platform::partners {

// A full-screen ad over everything else: its title, a countdown to the reward and a close
// button. It only shows; the rewarded ad that owns it runs the countdown and decides.
class AdView {
  public:
    static constexpr const char* kCloseId = "partner.ad.close";
    static constexpr const char* kCountdownId = "partner.ad.countdown";
    static constexpr const char* kTitleId = "partner.ad.title";

    AdView(const std::string& title, std::function<void()> onClose);
    ~AdView();
    AdView(const AdView&) = delete;
    AdView& operator=(const AdView&) = delete;

    void show();
    void hide();
    void showSecondsLeft(int seconds);
    void showRewardEarned(const std::string& rewardText);
    const std::string& countdownText() const;

  private:
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::Label> countdown_;
};

}  // namespace platform::partners
