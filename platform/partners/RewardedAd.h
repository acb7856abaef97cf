#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/runtime/Error.h"
#include "platform/runtime/MainLoop.h"

namespace platform::partners {

class AdView;
class PartnerService;
class RewardedAd;

enum class RewardedAdState { idle = 0, loading = 1, ready = 2, showing = 3 };

struct AdReward {
    std::string label;
    long amount = 0;
};

// What a show came to, given once per show: whether the ad was on the screen, whether the
// reward was earned, and why it could not show.
struct AdShowOutcome {
    bool displayed = false;
    bool rewarded = false;
    std::optional<Error> error;
};

// Hears a rewarded ad's life; each method by default does nothing.
class RewardedAdDelegate {
  public:
    virtual ~RewardedAdDelegate() = default;
    virtual void adDidLoad(RewardedAd&) {}
    virtual void adDidFailToLoad(RewardedAd&, const Error&) {}
    virtual void adDidDisplay(RewardedAd&) {}
    virtual void adDidRewardUser(RewardedAd&, const AdReward&) {}
    virtual void adDidHide(RewardedAd&) {}
};

// The rewarded ad of one ad unit. Loading asks the partner endpoint for an ad; showing puts it
// full-screen with a countdown (main-loop timers, so the test clock drives it) and a close
// button: the reward comes when the countdown ends, and closing ends the show. A shown ad is
// used up: load again for the next one. Main thread only.
class RewardedAd {
  public:
    using ShowCompletion = std::function<void(AdShowOutcome)>;
    // Countdowns the partner gives are kept within this.
    static constexpr int kLongestCountdownSeconds = 120;

    // `initialised` answers whether the ads client is set up; before that nothing loads.
    RewardedAd(std::string unitId, std::shared_ptr<PartnerService> service,
               std::function<bool()> initialised);
    // A show under way ends: its completion hears of it.
    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    const std::string& unitId() const { return unitId_; }
    RewardedAdState state() const { return state_; }
    bool isReady() const { return state_ == RewardedAdState::ready; }
    // The loaded or showing ad's countdown, in whole seconds.
    int countdownSeconds() const { return countdownSeconds_; }
    // The countdown's text while an ad shows (empty otherwise).
    std::string countdownText() const;

    // Not owned.
    void setDelegate(std::weak_ptr<RewardedAdDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // Asks for an ad, unless one is loading, ready or showing. The delegate hears the outcome.
    void load();
    // Shows the ready ad. The completion runs exactly once: at once with an error when no ad is
    // ready or one is showing already, else when the ad is closed.
    void show(std::optional<std::string> placement, std::string customData,
              ShowCompletion completion);
    // Closes the ad on the screen as its close button does.
    void close();

  private:
    struct Loaded {
        std::string id;
        std::string title;
        AdReward reward;
    };
    struct Show {
        std::unique_ptr<AdView> view;
        Timer countdown;
        int secondsLeft = 0;
        bool rewarded = false;
        std::string placement;
        std::string customData;
        ShowCompletion completion;
    };

    void loadEnded(const nlohmann::json& answer, const std::optional<Error>& error);
    void tick();
    void finishShow();
    nlohmann::json showArguments() const;
    std::shared_ptr<RewardedAdDelegate> delegate() const { return delegate_.lock(); }
    static void failAtOnce(ShowCompletion completion, Error error);

    std::string unitId_;
    std::shared_ptr<PartnerService> service_;
    std::function<bool()> initialised_;
    std::weak_ptr<RewardedAdDelegate> delegate_;
    RewardedAdState state_ = RewardedAdState::idle;
    int countdownSeconds_ = 0;
    std::optional<Loaded> loaded_;
    std::unique_ptr<Show> show_;
    // Answers that arrive after this ad is gone find it expired.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::partners
