#pragma once

#include "platform/store/PaymentTransaction.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

namespace platform::store {

// The request to rate the app. Like the system's, it shows at most once per interval, however
// often the app asks; when it last showed (and the last rating given) is kept in a file of the
// container, so the interval holds across restarts. The UI layer installs the rating sheet
// (installRatingSheet); without one, a request that would show only records the showing.
// Main thread.
class ReviewPrompt {
  public:
    using Clock = std::function<WallClock::time_point()>;
    // The user's rating, 1 to 5 stars, or nothing when the sheet was dismissed.
    using Done = std::function<void(std::optional<int> rating)>;
    // Shows the sheet and calls `done` once when it goes away.
    using Presenter = std::function<void(Done done)>;

    ReviewPrompt(std::filesystem::path stateFile, std::chrono::seconds interval, Clock clock);

    void setPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

    // Shows the sheet unless it is showing or showed less than the interval ago (by the wall
    // clock; a clock set back before the last showing allows it again). Answers whether it
    // shows. A sheet that throws counts as shown and dismissed.
    bool requestReview();

    std::optional<WallClock::time_point> lastShown() const;
    std::optional<int> lastRating() const;

  private:
    void remember(WallClock::time_point shown, std::optional<int> rating) const;

    std::filesystem::path stateFile_;
    std::chrono::seconds interval_;
    Clock clock_;
    Presenter presenter_;
    std::shared_ptr<bool> showing_ = std::make_shared<bool>(false);
};

}  // namespace platform::store
