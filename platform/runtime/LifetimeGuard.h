#pragma once

#include <memory>
#include <utility>

namespace platform {

// Wraps callbacks so they do nothing once their owner is gone. The owner keeps one as its last
// member (destroyed first); a callback from guard() that runs after the owner was destroyed
// returns at once. For callbacks that return nothing, on the thread that destroys the owner.
class LifetimeGuard {
  public:
    LifetimeGuard() = default;
    LifetimeGuard(const LifetimeGuard&) = delete;
    LifetimeGuard& operator=(const LifetimeGuard&) = delete;

    template <class Callback>
    auto guard(Callback callback) const {
        return [alive = std::weak_ptr<const char>(token_),
                callback = std::move(callback)](auto&&... arguments) mutable {
            if (!alive.expired()) {
                callback(std::forward<decltype(arguments)>(arguments)...);
            }
        };
    }

    // For a callback with work to do whether or not the owner is still there: tells which.
    class Probe {
      public:
        bool ownerAlive() const { return !token_.expired(); }

      private:
        friend class LifetimeGuard;
        explicit Probe(std::weak_ptr<const char> token) : token_(std::move(token)) {}
        std::weak_ptr<const char> token_;
    };
    Probe probe() const { return Probe(token_); }

  private:
    std::shared_ptr<const char> token_ = std::make_shared<const char>();
};

}  // namespace platform
