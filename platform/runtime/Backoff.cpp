#include "platform/runtime/Backoff.h"

#include <algorithm>

namespace platform {

Backoff::Backoff(Duration first, Duration cap)
    : first_(std::min(std::max(first, Duration(1)), std::max(cap, Duration(1)))),
      cap_(std::max(cap, first_)),
      current_(first_) {}

Backoff::Duration Backoff::next() {
    const Duration delay = current_;
    // Halving the cap instead of doubling the delay keeps the comparison free of overflow.
    current_ = delay > cap_ / 2 ? cap_ : delay * 2;
    return delay;
}

}  // namespace platform
