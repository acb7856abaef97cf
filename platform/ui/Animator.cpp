/*
 * Animates view properties by computing values between an old and a new one, while the model
 * already holds the new one. `Animation::run` opens a transaction, `record` keeps the old values,
 * and `commit` turns them into animations that share one group and hands them to the Animator.
 * Nothing here steps through frames: `valueAt` answers for the time it is given, and a single
 * timer waits for the next animation to end. Each group counts its animations down, and at zero
 * its completion is posted to the main loop.
 */
#include "platform/ui/Animator.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace platform::ui {

namespace {

using Clock = MainLoop::Clock;

Clock::duration seconds(double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

double mix(double a, double b, double t) {
    return a + (b - a) * t;
}

// The innermost open transaction, or null when there is none. It is returned by reference so that
// opening and closing a transaction can replace it.
AnimationTransaction*& currentTransaction() {
    static AnimationTransaction* current = nullptr;
    return current;
}

}  // namespace

AnimatedValue PropertyAnimation::valueAt(MainLoop::TimePoint localNow) const {
    double elapsed = std::chrono::duration<double>(localNow - start).count();
    // A duration of zero counts as finished instead of being divided by. During a delay `elapsed`
    // is negative, and the clamp holds t at 0, the start of the timing curve.
    double t = group->duration > 0 ? std::clamp(elapsed / group->duration, 0.0, 1.0) : 1.0;
    double p = group->timing.valueAt(t);
    // `to` must hold the same type as `from`, or `std::get` throws. The old value given to
    // `record` therefore needs the type that `modelValue` returns for that property.
    if (auto* a = std::get_if<double>(&from)) {
        return mix(*a, std::get<double>(to), p);
    }
    if (auto* a = std::get_if<Point>(&from)) {
        const Point& b = std::get<Point>(to);
        return Point{mix(a->x, b.x, p), mix(a->y, b.y, p)};
    }
    return interpolate(std::get<Transform>(from), std::get<Transform>(to), p);
}

MainLoop::TimePoint PropertyAnimation::end() const {
    return start + seconds(group->duration);
}

MainLoop::TimePoint ViewAnimationState::localNow() const {
    // Each view has its own clock, which stands still while the view is paused and otherwise runs
    // behind the main loop by the total time spent paused. Animation starts and ends are kept in
    // this time.
    return (paused ? pausedAt : MainLoop::shared().now()) - shift;
}

const PropertyAnimation* ViewAnimationState::find(int property) const {
    for (const auto& a : running) {
        if (a.property == property) {
            return &a;
        }
    }
    return nullptr;
}

Animator& Animator::shared() {
    // Never destroyed: views kept by other singletons may go away after it.
    static Animator* animator = new Animator;
    return *animator;
}

void Animator::add(View& view, PropertyAnimation animation) {
    if (!view.animation_) {
        view.animation_ = std::make_unique<ViewAnimationState>();
    }
    // Groups that run out are collected here and finished only after the lists and the timer are
    // up to date.
    std::vector<std::shared_ptr<AnimationGroup>> done;
    auto& running = view.animation_->running;
    for (auto it = running.begin(); it != running.end();) {
        // A property has at most one running animation. The one being replaced counts as
        // unfinished, so its group will report false.
        if (it->property == animation.property) {
            release(it->group, false, done);
            it = running.erase(it);
        } else {
            ++it;
        }
    }
    running.push_back(std::move(animation));
    // A view is listed once, and only while it has running animations. `tick` and `reschedule`
    // rely on this and use the `animation_` of a listed view without testing it.
    if (std::find(views_.begin(), views_.end(), &view) == views_.end()) {
        views_.push_back(&view);
    }
    view.lastAnimatedRect_ = view.visibleRectInWindow();
    reschedule();
    for (auto& g : done) {
        finishGroup(g);
    }
}

void Animator::remove(View& view, int property) {
    if (!view.animation_) {
        return;
    }
    std::vector<std::shared_ptr<AnimationGroup>> done;
    auto& running = view.animation_->running;
    for (auto it = running.begin(); it != running.end();) {
        if (it->property == property) {
            release(it->group, false, done);
            it = running.erase(it);
        } else {
            ++it;
        }
    }
    if (running.empty()) {
        views_.erase(std::remove(views_.begin(), views_.end(), &view), views_.end());
    }
    view.invalidateAnimated();
    reschedule();
    for (auto& g : done) {
        finishGroup(g);
    }
}

void Animator::removeAll(View& view) {
    if (!view.animation_ || view.animation_->running.empty()) {
        return;
    }
    std::vector<std::shared_ptr<AnimationGroup>> done;
    for (auto& a : view.animation_->running) {
        release(a.group, false, done);
    }
    view.animation_->running.clear();
    views_.erase(std::remove(views_.begin(), views_.end(), &view), views_.end());
    view.invalidateAnimated();
    reschedule();
    for (auto& g : done) {
        finishGroup(g);
    }
}

void Animator::pause(View& view) {
    // A view with nothing running can be paused too: an animation committed later starts on the
    // stopped clock and waits for `resume`.
    if (!view.animation_) {
        view.animation_ = std::make_unique<ViewAnimationState>();
    }
    auto& state = *view.animation_;
    // Pausing again must not move `pausedAt`, or the time already spent paused would be lost from
    // the shift.
    if (!state.paused) {
        state.paused = true;
        state.pausedAt = MainLoop::shared().now();
        reschedule();
    }
}

void Animator::resume(View& view) {
    if (!view.animation_ || !view.animation_->paused) {
        return;
    }
    auto& state = *view.animation_;
    // Growing the shift lets the animations go on from where they stopped without changing their
    // start times. Paused at 10 s and resumed at 13 s, a view with no earlier shift gets 3 s, so
    // at 14 s its own clock reads 11 s.
    state.shift += MainLoop::shared().now() - state.pausedAt;
    state.paused = false;
    reschedule();
}

// `views_` holds raw pointers, so a view has to leave it before it is destroyed. Unlike
// `removeAll`, this does not ask the view to redraw.
void Animator::forget(View& view) {
    auto it = std::find(views_.begin(), views_.end(), &view);
    if (it == views_.end()) {
        return;
    }
    views_.erase(it);
    std::vector<std::shared_ptr<AnimationGroup>> done;
    for (auto& a : view.animation_->running) {
        release(a.group, false, done);
    }
    view.animation_->running.clear();
    reschedule();
    for (auto& g : done) {
        finishGroup(g);
    }
}

void Animator::invalidateAnimatingViews() {
    for (View* view : views_) {
        view->invalidateAnimated();
    }
}

void Animator::release(const std::shared_ptr<AnimationGroup>& group, bool finished,
                       std::vector<std::shared_ptr<AnimationGroup>>& done) {
    // One unfinished animation decides for the whole group: the flag is not set back when the
    // others run to their end.
    if (!finished) {
        group->finished = false;
    }
    if (--group->remaining == 0) {
        done.push_back(group);
    }
}

void Animator::finishGroup(const std::shared_ptr<AnimationGroup>& group) {
    if (!group->completion) {
        return;
    }
    // Posting instead of calling keeps a completion from changing the lists while a method here is
    // still working on them. The lambda shares ownership of the group, which keeps it alive until
    // then.
    MainLoop::shared().post([group] { group->completion(group->finished); });
}

void Animator::tick() {
    std::vector<std::shared_ptr<AnimationGroup>> done;
    // The loop walks a copy because views whose last animation ends are erased from `views_` on
    // the way.
    std::vector<View*> views = views_;
    for (View* view : views) {
        auto& state = *view->animation_;
        if (state.paused) {
            continue;
        }
        auto now = state.localNow();
        auto& running = state.running;
        bool changed = false;
        for (auto it = running.begin(); it != running.end();) {
            // Both sides are in the view's own time; the main loop's clock would end animations
            // too early on a view that had been paused.
            if (it->end() <= now) {
                release(it->group, true, done);
                it = running.erase(it);
                changed = true;
            } else {
                ++it;
            }
        }
        if (changed) {
            view->invalidateAnimated();
        }
        if (running.empty()) {
            views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
        }
    }
    reschedule();
    for (auto& g : done) {
        finishGroup(g);
    }
}

bool Animator::isMoving() const {
    return std::any_of(views_.begin(), views_.end(), [](const View* view) {
        return !view->animation_->paused && !view->animation_->running.empty();
    });
}

// Replaces the timer with one for the earliest end among the views that are not paused. With no
// such end there is no timer until the next call.
void Animator::reschedule() {
    // Animations started, stopped, paused or resumed: a backend drawing on demand draws again.
    Screen::shared().requestFrame();
    timer_.cancel();
    std::optional<MainLoop::TimePoint> next;
    for (View* view : views_) {
        const auto& state = *view->animation_;
        if (state.paused) {
            continue;
        }
        for (const auto& a : state.running) {
            // Adding the shift turns the view's time back into main-loop time: an end at 11 s with
            // a shift of 3 s is due at 14 s.
            auto end = a.end() + state.shift;
            if (!next || end < *next) {
                next = end;
            }
        }
    }
    if (!next) {
        return;
    }
    // Rounded up, so that 0.4 ms waits 1 ms; rounded down, the timer could fire before the end and
    // `tick` would find nothing to finish. An end already past gives a negative wait, which is
    // raised to 0.
    auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - MainLoop::shared().now());
    timer_ = MainLoop::shared().schedule(std::max(wait, std::chrono::milliseconds(0)),
                                         [this] { tick(); });
}

AnimationTransaction::AnimationTransaction(const AnimationOptions& options)
    : options_(options), outer_(currentTransaction()) {
    currentTransaction() = this;
}

// Puts the outer transaction back even if the changes throw. After `commit` this only repeats what
// was already done.
AnimationTransaction::~AnimationTransaction() {
    currentTransaction() = outer_;
}

AnimationTransaction* AnimationTransaction::current() {
    return currentTransaction();
}

void AnimationTransaction::record(View& view, int property, AnimatedValue from) {
    for (auto& r : records_) {
        // Only the first old value counts. If alpha goes from 1 to 0.5 and then to 0 in one
        // transaction, it animates from 1 to 0, since `commit` reads the final value itself.
        if (r.property == property && r.view.lock().get() == &view) {
            return;
        }
    }
    records_.push_back({view.weak_from_this(), property, std::move(from)});
}

namespace {

// The numbers must mean the same properties as those passed to `record`; any number but 0, 1 and 2
// reads the bounds origin.
AnimatedValue modelValue(const View& view, int property) {
    switch (property) {
        case 0:
            return view.alpha();
        case 1:
            return view.transform();
        case 2:
            return view.center();
        default:
            return view.bounds().origin;
    }
}

}  // namespace

void AnimationTransaction::commit(Animation::Completion completion) {
    // From here on a property change belongs to the outer transaction and can no longer add to the
    // records walked below.
    currentTransaction() = outer_;
    auto group = std::make_shared<AnimationGroup>();
    group->duration = options_.duration;
    group->timing = options_.timing;
    group->completion = std::move(completion);
    std::vector<std::pair<std::shared_ptr<View>, PropertyAnimation>> animations;
    for (auto& r : records_) {
        auto view = r.view.lock();
        // The records hold weak pointers, so a view that went away during the changes is skipped
        // and not counted in the group.
        if (!view) {
            continue;
        }
        PropertyAnimation a;
        a.property = r.property;
        a.from = r.from;
        a.to = modelValue(*view, r.property);
        a.group = group;
        animations.emplace_back(view, std::move(a));
    }
    // The count has to be complete before the first animation is handed over, because each release
    // takes one off and zero finishes the group.
    group->remaining = static_cast<int>(animations.size());
    // With nothing to animate, the completion is posted at once, without waiting for the delay.
    if (animations.empty() || options_.duration <= 0) {
        group->remaining = 0;
        Animator::finishGroup(group);
        return;
    }
    for (auto& [view, a] : animations) {
        ViewAnimationState* state = view->animation_.get();
        // The start must be in the view's own time, which is the stopped clock for a paused view.
        // A view without state has no shift, so the main loop's time is the same.
        auto localNow = state ? state->localNow() : MainLoop::shared().now();
        a.start = localNow + seconds(options_.delay);
        Animator::shared().add(*view, std::move(a));
    }
}

void Animation::run(const AnimationOptions& options, const std::function<void()>& changes,
                    Completion completion) {
    AnimationTransaction transaction(options);
    if (changes) {
        changes();
    }
    // Reached without any `changes` too; nothing is recorded then, and the completion is still
    // posted.
    transaction.commit(std::move(completion));
}

void Animation::run(double duration, const std::function<void()>& changes, Completion completion) {
    AnimationOptions options;
    options.duration = duration;
    run(options, changes, std::move(completion));
}

}  // namespace platform::ui
