#pragma once

#include <algorithm>
#include <chrono>

namespace platform {

// The delays of a retry that waits longer after each failure: the first delay, doubling up to
// the longest. reset() starts over after a success.
class Backoff {
  public:
    using Delay = std::chrono::milliseconds;

    // Two seconds doubling to a minute, the retry pace of the SDK's server calls.
    static constexpr Delay kFirstDelay{2000};
    static constexpr Delay kLongestDelay{60000};

    constexpr Backoff() = default;
    constexpr Backoff(Delay first, Delay longest)
        : first_(first), longest_(longest), next_(first) {}

    // The delay to wait now; the one after it doubles.
    constexpr Delay take() {
        const Delay delay = next_;
        next_ = std::min(next_ * 2, longest_);
        return delay;
    }
    constexpr Delay next() const { return next_; }
    constexpr void reset() { next_ = first_; }

  private:
    Delay first_ = kFirstDelay;
    Delay longest_ = kLongestDelay;
    Delay next_ = kFirstDelay;
};

}  // namespace platform
