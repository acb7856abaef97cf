#pragma once

#include <functional>

#include "platform/runtime/LifetimeGuard.h"
#include "platform/runtime/MainLoop.h"
#include "platform/ui/View.h"

namespace sdk {

// One item moving across a marquee, from its right edge to beyond its left edge, with its own
// size, duration, lane wishes and pause at the left edge. Main thread.
class MarqueeItemView : public platform::ui::View {
  public:
    // 1 not started; 0 running; 2 running with an edge pause still able to hold it.
    enum class Status : unsigned { running = 0, notStarted = 1, pausingAtEdge = 2 };
    static constexpr platform::Duration kTickInterval{10};

    MarqueeItemView();

    platform::ui::Size itemSize{200, 40};
    // Seconds to cross from the right edge to beyond the left edge.
    double scrollDuration = 4.0;
    // Lanes this item asks of the marquee, and the gap between them.
    long channelCount = 3;
    double spacing = 0;
    // Seconds to stop at the left edge; 0 or less: none.
    double edgePause = 0;

    Status status() const { return status_; }
    bool didPauseAtEdge() const { return didPauseAtEdge_; }

    // Runs the changes as a linear animation of scrollDuration; the completion gets whether it
    // ran to its end.
    void runWithAnimations(const std::function<void()>& animations,
                           std::function<void(bool finished)> completion);
    void pause();
    void resume();
    // Ends the ticks; the animation's completion is left to the caller to ignore.
    void stopTicking() { displayTimer_.cancel(); }

  private:
    void tick();

    Status status_ = Status::notStarted;
    bool didPauseAtEdge_ = false;
    platform::Timer displayTimer_;
    platform::Timer resumeTimer_;
    platform::Timer statusTimer_;
    platform::LifetimeGuard lifetime_;
};

}  // namespace sdk
