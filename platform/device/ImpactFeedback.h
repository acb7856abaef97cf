#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "platform/runtime/MainLoop.h"

namespace platform {

// How strong a haptic impulse is.
enum class ImpactStyle { light = 0, medium = 1, heavy = 2 };

// One impulse the app fired, and whether the engine had been prepared for it in time.
struct HapticImpulse {
    ImpactStyle style = ImpactStyle::medium;
    bool prepared = false;
    MainLoop::TimePoint at;
};

// The device's haptic engine. A desktop has no actuator the app can drive, so each impulse is
// recorded (the latest kKeptImpulses) and written to the GLib debug log (domain
// "platform.haptics", shown with G_MESSAGES_DEBUG). Main thread.
class HapticEngine {
  public:
    static constexpr std::size_t kKeptImpulses = 64;
    // How long a prepare() keeps the engine ready.
    static constexpr Duration kPreparedFor{2000};

    static HapticEngine& shared();

    const std::deque<HapticImpulse>& impulses() const { return impulses_; }
    void clear() { impulses_.clear(); }

  private:
    friend class ImpactFeedbackGenerator;
    HapticEngine() = default;
    void fire(ImpactStyle style, bool prepared);

    std::deque<HapticImpulse> impulses_;
};

// Fires impulses of one style: prepare() a moment ahead so that the impulse comes without the
// engine's start-up delay, then impactOccurred() when the thing it marks happens.
class ImpactFeedbackGenerator {
  public:
    explicit ImpactFeedbackGenerator(ImpactStyle style) : style_(style) {}

    void prepare();
    void impactOccurred();

  private:
    ImpactStyle style_;
    std::optional<MainLoop::TimePoint> preparedAt_;
};

}  // namespace platform
