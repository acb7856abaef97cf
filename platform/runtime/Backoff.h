#pragma once

#include <chrono>

namespace platform {

// Delays for retrying after failures: the first delay, then each one twice the last, never more
// than the cap. reset() after a success starts again from the first delay.
//
//   Backoff backoff(1s, 64s);
//   backoff.next();  // 1 s, then 2 s, 4 s, ... 64 s, 64 s
class Backoff {
  public:
    using Duration = std::chrono::milliseconds;

    // A first delay above the cap is the cap; a first delay below 1 ms is 1 ms.
    Backoff(Duration first, Duration cap);

    // The delay to wait now; the following call answers twice as much, up to the cap.
    Duration next();
    // The delay next() will answer.
    Duration peek() const { return current_; }
    void reset() { current_ = first_; }

    Duration first() const { return first_; }
    Duration cap() const { return cap_; }

  private:
    Duration first_;
    Duration cap_;
    Duration current_;
};

}  // namespace platform
