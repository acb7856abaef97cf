#pragma once

#include <memory>
#include <variant>
#include <vector>

#include "platform/runtime/MainLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Transform.h"

namespace platform::ui {

class View;

using AnimatedValue = std::variant<double, Transform, Point>;

struct AnimationGroup {
    double duration = 0;
    TimingFunction timing = TimingFunction::linear();
    Animation::Completion completion;
    int remaining = 0;
    bool finished = true;
};

struct PropertyAnimation {
    int property = 0;
    AnimatedValue from, to;
    // On the view's own clock, which stands still while it is paused.
    MainLoop::TimePoint start;
    std::shared_ptr<AnimationGroup> group;

    AnimatedValue valueAt(MainLoop::TimePoint localNow) const;
    MainLoop::TimePoint end() const;
};

// The animations of one view and its clock.
struct ViewAnimationState {
    std::vector<PropertyAnimation> running;
    bool paused = false;
    MainLoop::TimePoint pausedAt;
    MainLoop::Clock::duration shift{};

    MainLoop::TimePoint localNow() const;
    const PropertyAnimation* find(int property) const;
};

// Runs every view animation: ends them when due (one main-loop timer for the
// earliest end) and tells renderers which views move.
class Animator {
  public:
    static Animator& shared();

    void add(View& view, PropertyAnimation animation);
    // Removes the property's animation, if any, as interrupted.
    void remove(View& view, int property);
    void removeAll(View& view);
    void pause(View& view);
    void resume(View& view);
    // Called by a view going away.
    void forget(View& view);

    // Marks on-screen areas of moving views for redrawing.
    void invalidateAnimatingViews();
    bool isIdle() const { return views_.empty(); }
    // Some animation runs and is not paused: the screen changes on every frame.
    bool isMoving() const;

    // Runs a completion on a later main-loop turn.
    static void finishGroup(const std::shared_ptr<AnimationGroup>& group);

  private:
    Animator() = default;
    void release(const std::shared_ptr<AnimationGroup>& group, bool finished,
                 std::vector<std::shared_ptr<AnimationGroup>>& done);
    void tick();
    void reschedule();

    std::vector<View*> views_;
    Timer timer_;
};

// The animation block being run (innermost first); views record into it.
class AnimationTransaction {
  public:
    explicit AnimationTransaction(const AnimationOptions& options);
    ~AnimationTransaction();
    static AnimationTransaction* current();

    const AnimationOptions& options() const { return options_; }
    void record(View& view, int property, AnimatedValue from);
    // Turns the records into running animations; completion runs after them.
    void commit(Animation::Completion completion);

  private:
    struct Record {
        std::weak_ptr<View> view;
        int property;
        AnimatedValue from;
    };
    AnimationOptions options_;
    AnimationTransaction* outer_;
    std::vector<Record> records_;
};

}  // namespace platform::ui
