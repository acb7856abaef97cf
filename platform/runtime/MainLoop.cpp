/*
 * Runs posted tasks, timers and descriptor callbacks from GLib's default main context. Work goes
 * into a queue or a timer map under one mutex, and the poll is then woken; the dispatch code takes
 * it out under that mutex and runs it with the mutex released, so callbacks may post, schedule or
 * cancel. The move-only handles hold shared state, and dropping a handle cancels its work.
 * Descriptor watches have a GLib source each and take no lock, so they belong on the main thread.
 */
#include "platform/runtime/MainLoop.h"

#include <glib-unix.h>
#include <glib.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

using TimerKey = std::pair<MainLoop::TimePoint, std::uint64_t>;  // deadline, scheduling order

// Shared by the Timer handle, if somebody keeps one, and the loop's map while a firing is pending.
struct TimerState {
    MainLoop::Impl* loop = nullptr;
    Task task;
    Duration interval{0};  // zero for a one-shot
    // cancelTimer() erases by this key, so it must match the map entry whenever scheduled is true.
    TimerKey key;
    bool scheduled = false;  // guarded by the loop's mutex

    void cancel();
};

// Posted tasks and timers share one GLib source: it is ready when a task is
// queued or the earliest timer is due, and in real time its poll timeout is
// the wait until that deadline. Timers live in our own ordered map in both
// clock modes, so the test clock only changes what "now" means.
struct MainLoop::Impl {
    // GLib allocates the whole struct and hands callbacks a GSource pointer, so base must stay
    // first for the casts to hold.
    struct LoopSource {
        GSource base;
        Impl* impl;
    };

    GMainContext* context = g_main_context_ref(g_main_context_default());
    GSource* source = nullptr;
    std::atomic<std::thread::id> mainThread{std::this_thread::get_id()};

    mutable std::mutex mutex;
    std::deque<Task> tasks;
    // Sorted by deadline, then by scheduling order, so begin() is the next timer to fire and equal
    // deadlines do not collide.
    std::map<TimerKey, std::shared_ptr<TimerState>> timers;
    std::uint64_t nextSequence = 0;
    bool testClock = false;
    TimePoint virtualNow{};
    std::vector<GMainLoop*> running;

    Impl() {
        static GSourceFuncs funcs = {&prepare, &check, &dispatch, nullptr, nullptr, nullptr};
        source = g_source_new(&funcs, sizeof(LoopSource));
        reinterpret_cast<LoopSource*>(source)->impl = this;
        g_source_set_name(source, "MainLoop tasks and timers");
        // A task may run a nested loop (runUntilIdle, a modal run()); later
        // tasks must keep flowing there.
        g_source_set_can_recurse(source, TRUE);
        g_source_attach(source, context);
    }

    // Destroying detaches the source from the context; the unref then gives up the reference that
    // g_source_new() returned.
    ~Impl() {
        g_source_destroy(source);
        g_source_unref(source);
        g_main_context_unref(context);
    }

    TimePoint nowLocked() const { return testClock ? virtualNow : Clock::now(); }

    // A poll already under way keeps the timeout it began with, so new work or a changed clock
    // goes unnoticed without this.
    void wake() { g_main_context_wakeup(context); }

    // The caller holds the mutex. A repeating timer gets a new sequence number at each step, so it
    // queues behind timers already waiting for the same deadline.
    void insertLocked(const std::shared_ptr<TimerState>& timer, TimePoint deadline) {
        timer->key = {deadline, nextSequence++};
        timer->scheduled = true;
        timers.emplace(timer->key, timer);
    }

    std::shared_ptr<TimerState> addTimer(Duration delay, Duration interval, Task task) {
        auto timer = std::make_shared<TimerState>();
        timer->loop = this;
        timer->task = std::move(task);
        timer->interval = interval;
        {
            std::lock_guard lock(mutex);
            insertLocked(timer, nowLocked() + std::max(delay, Duration::zero()));
        }
        wake();
        return timer;
    }

    // Needs no wake: at worst the poll ends at the old deadline, finds nothing due and works out a
    // new wait.
    void cancelTimer(TimerState& timer) {
        std::lock_guard lock(mutex);
        if (timer.scheduled) {
            timers.erase(timer.key);
            timer.scheduled = false;
        }
    }

    // Whether work is ready; otherwise sets how long the poll may wait (-1: forever).
    bool readyLocked(gint* timeout) const {
        *timeout = -1;
        if (!tasks.empty()) {
            *timeout = 0;
            return true;
        }
        if (timers.empty()) {
            return false;
        }
        TimePoint now = nowLocked();
        TimePoint deadline = timers.begin()->first.first;
        if (deadline <= now) {
            *timeout = 0;
            return true;
        }
        // On the test clock the timeout stays at -1, since waiting does not move virtual time.
        if (!testClock) {
            // Rounded up, because a wait of 0.4 ms cut to 0 would keep the loop spinning until the
            // deadline. A wait beyond INT_MAX ms is capped; the poll then ends early and the rest
            // is computed anew.
            auto wait = std::chrono::ceil<Duration>(deadline - now).count();
            *timeout = static_cast<gint>(std::min<decltype(wait)>(wait, INT_MAX));
        }
        return false;
    }

    static gboolean prepare(GSource* source, gint* timeout) noexcept {
        Impl* impl = reinterpret_cast<LoopSource*>(source)->impl;
        std::lock_guard lock(impl->mutex);
        return impl->readyLocked(timeout);
    }

    // Asks again after the poll, as a task may have been posted or a deadline reached meanwhile.
    // The timeout is of no use by then.
    static gboolean check(GSource* source) noexcept {
        gint timeout;
        return prepare(source, &timeout);
    }

    // Runs the tasks queued when dispatch began, then at most one due timer,
    // so that work a timer posts runs before the next timer fires.
    static gboolean dispatch(GSource* source, GSourceFunc, gpointer) noexcept {
        // An exception that escapes a task or timer callback ends the process at this noexcept
        // function instead of unwinding through GLib's C code.
        Impl* impl = reinterpret_cast<LoopSource*>(source)->impl;
        impl->runQueuedTasks();
        impl->fireDueTimer();
        return G_SOURCE_CONTINUE;
    }

    void runQueuedTasks() {
        std::size_t count;
        {
            std::lock_guard lock(mutex);
            // With two tasks queued, a third posted by the first waits for the next dispatch, so
            // tasks that keep posting cannot starve the timers.
            count = tasks.size();
        }
        for (; count > 0; --count) {
            Task task;
            {
                std::lock_guard lock(mutex);
                if (tasks.empty()) {
                    return;  // a nested loop ran them
                }
                task = std::move(tasks.front());
                tasks.pop_front();
            }
            // Called without the mutex, which is not recursive: a task that posts or schedules
            // would otherwise deadlock.
            task();
        }
    }

    void fireDueTimer() {
        std::shared_ptr<TimerState> timer;
        {
            std::lock_guard lock(mutex);
            if (timers.empty()) {
                return;
            }
            TimePoint now = nowLocked();
            auto earliest = timers.begin();
            if (earliest->first.first > now) {
                return;
            }
            timer = earliest->second;
            timers.erase(earliest);
            timer->scheduled = false;
            if (timer->interval > Duration::zero()) {
                // With interval 10, deadline 100 and now 135, next is 110, missed is 25 / 10 + 1 =
                // 3, and the timer moves to 140. At now 110 the step due at that very moment is
                // skipped too, giving 120.
                TimePoint next = timer->key.first + timer->interval;
                if (next <= now) {
                    // The loop fell behind: skip the missed steps, keep the phase.
                    auto missed = (now - next) / timer->interval + 1;
                    next += missed * timer->interval;
                }
                // Queued again before the callback runs, so a cancel from inside the callback
                // finds the next firing and removes it.
                insertLocked(timer, next);
            }
        }
        // The state stays alive through `timer` even if the callback destroys
        // or cancels its owner's handle.
        timer->task();
    }

    // Answers whether anything ran.
    bool runUntilIdle() {
        bool ran = false;
        // FALSE keeps the iteration from blocking. It also answers false when another thread owns
        // the context, which advance() turns into an error.
        while (g_main_context_iteration(context, FALSE)) {
            ran = true;
        }
        return ran;
    }
};

void TimerState::cancel() {
    loop->cancelTimer(*this);
}

// --- Timer

Timer::Timer(std::shared_ptr<TimerState> state) : state_(std::move(state)) {}
Timer::Timer(Timer&&) noexcept = default;

// Cancels the timer held so far, so assigning a new one to the same handle restarts it without the
// old one firing as well.
Timer& Timer::operator=(Timer&& other) noexcept {
    if (this != &other) {
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

Timer::~Timer() {
    cancel();
}

void Timer::cancel() {
    if (state_) {
        state_->cancel();
        state_.reset();
    }
}

bool Timer::isActive() const {
    if (!state_) {
        return false;
    }
    // A fired one-shot keeps its state until the handle lets go, so having a state is not enough;
    // the flag decides.
    std::lock_guard lock(state_->loop->mutex);
    return state_->scheduled;
}

// --- FdWatch

namespace {

struct FdSource {
    GSource base;
    FdWatchState* state;
};

// Hang-up and errors are not requested here because poll reports them anyway; readyEvents() maps
// them to the watched events.
GIOCondition conditionFor(unsigned events) {
    unsigned condition = 0;
    if (events & FdWatch::Readable) {
        condition |= G_IO_IN;
    }
    if (events & FdWatch::Writable) {
        condition |= G_IO_OUT;
    }
    return static_cast<GIOCondition>(condition);
}

}  // namespace

struct FdWatchState : std::enable_shared_from_this<FdWatchState> {
    int fd = -1;
    unsigned events = 0;
    FdWatch::Callback callback;
    GSource* source = nullptr;
    gpointer tag = nullptr;  // null while no event is watched

    void setEvents(unsigned newEvents) {
        // Unknown bits are dropped. Without a source the mask is only stored.
        events = newEvents & (FdWatch::Readable | FdWatch::Writable);
        if (source == nullptr) {
            return;
        }
        if (events == 0) {
            // Unwatched, so a hang-up cannot keep the loop spinning.
            if (tag != nullptr) {
                g_source_remove_unix_fd(source, tag);
                tag = nullptr;
            }
        } else if (tag == nullptr) {
            tag = g_source_add_unix_fd(source, fd, conditionFor(events));
        } else {
            g_source_modify_unix_fd(source, tag, conditionFor(events));
        }
    }

    // Stops the dispatching but leaves the descriptor open; closing it is up to the caller. A
    // second call finds source null and does nothing.
    void cancel() {
        if (source != nullptr) {
            g_source_destroy(source);
            g_source_unref(source);
            source = nullptr;
            tag = nullptr;
        }
    }

    // A watch for Writable alone gets Writable on G_IO_HUP, but nothing on G_IO_IN. With both
    // events watched, a hang-up sets both.
    unsigned readyEvents(GIOCondition condition) const {
        unsigned ready = 0;
        const unsigned failure = G_IO_HUP | G_IO_ERR | G_IO_NVAL;
        if ((events & FdWatch::Readable) && (condition & (G_IO_IN | G_IO_PRI | failure))) {
            ready |= FdWatch::Readable;
        }
        if ((events & FdWatch::Writable) && (condition & (G_IO_OUT | failure))) {
            ready |= FdWatch::Writable;
        }
        return ready;
    }

    static gboolean dispatch(GSource* source, GSourceFunc, gpointer) noexcept {
        FdWatchState* state = reinterpret_cast<FdSource*>(source)->state;
        // A callback that ran earlier in the same round may have set the events to 0 after the
        // poll, leaving no tag to query.
        if (state->tag == nullptr) {
            return G_SOURCE_CONTINUE;
        }
        unsigned ready = state->readyEvents(g_source_query_unix_fd(source, state->tag));
        if (ready != 0) {
            // Keeps the callback alive if it destroys its own watch.
            auto keep = state->shared_from_this();
            keep->callback(ready);
        }
        return G_SOURCE_CONTINUE;
    }
};

FdWatch::FdWatch(std::shared_ptr<FdWatchState> state) : state_(std::move(state)) {}
FdWatch::FdWatch(FdWatch&&) noexcept = default;

FdWatch& FdWatch::operator=(FdWatch&& other) noexcept {
    if (this != &other) {
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

FdWatch::~FdWatch() {
    cancel();
}

void FdWatch::setEvents(unsigned events) {
    if (state_) {
        state_->setEvents(events);
    }
}

void FdWatch::cancel() {
    if (state_) {
        state_->cancel();
        state_.reset();
    }
}

// A watch whose events are set to 0 still counts as active; cancelling or moving from the handle
// ends that.
bool FdWatch::isActive() const {
    return state_ != nullptr;
}

// --- MainLoop

MainLoop& MainLoop::shared() {
    // Never destroyed: timers and watches held by other static objects may
    // still be cancelled during exit.
    static MainLoop* loop = new MainLoop();
    return *loop;
}

MainLoop::MainLoop() : impl_(std::make_unique<Impl>()) {}
MainLoop::~MainLoop() = default;

void MainLoop::post(Task task) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->tasks.push_back(std::move(task));
    }
    impl_->wake();
}

Timer MainLoop::schedule(Duration delay, Task task) {
    return Timer(impl_->addTimer(delay, Duration::zero(), std::move(task)));
}

Timer MainLoop::scheduleRepeating(Duration interval, Task task) {
    // An interval of zero marks a one-shot in TimerState, so a repeating timer must have at least
    // 1 ms.
    interval = std::max(interval, Duration(1));
    return Timer(impl_->addTimer(interval, interval, std::move(task)));
}

// With the handle dropped, the timer map alone keeps the state until it fires, and nothing can
// cancel it.
void MainLoop::postAfter(Duration delay, Task task) {
    impl_->addTimer(delay, Duration::zero(), std::move(task));
}

FdWatch MainLoop::watch(int fd, unsigned events, FdWatch::Callback callback) {
    static GSourceFuncs funcs = {nullptr, nullptr, &FdWatchState::dispatch,
                                 nullptr, nullptr, nullptr};
    auto state = std::make_shared<FdWatchState>();
    state->fd = fd;
    state->callback = std::move(callback);
    state->source = g_source_new(&funcs, sizeof(FdSource));
    // A plain pointer, valid because the handle owns the state and destroys the source before
    // releasing it.
    reinterpret_cast<FdSource*>(state->source)->state = state.get();
    g_source_set_name(state->source, "MainLoop fd watch");
    state->setEvents(events);
    // Attached last, once the callback and events are in place. GLib checks the descriptor itself,
    // so the source needs no prepare or check function.
    g_source_attach(state->source, impl_->context);
    return FdWatch(std::move(state));
}

void MainLoop::run() {
    impl_->mainThread = std::this_thread::get_id();
    GMainLoop* loop = g_main_loop_new(impl_->context, FALSE);
    {
        std::lock_guard lock(impl_->mutex);
        impl_->running.push_back(loop);
    }
    g_main_loop_run(loop);
    {
        std::lock_guard lock(impl_->mutex);
        impl_->running.erase(std::find(impl_->running.begin(), impl_->running.end(), loop));
    }
    g_main_loop_unref(loop);
}

void MainLoop::quit() {
    // Held across the quit call: run() removes its loop under the same mutex before the unref, so
    // the pointer here is still alive. With no run() active, the call has no effect.
    std::lock_guard lock(impl_->mutex);
    if (!impl_->running.empty()) {
        g_main_loop_quit(impl_->running.back());
    }
}

void MainLoop::runUntilIdle() {
    impl_->mainThread = std::this_thread::get_id();
    impl_->runUntilIdle();
}

// The limit is measured on the real clock even when the test clock is on. The predicate is tried
// first, so one that already holds returns true without running the loop, even with a limit of
// zero.
bool MainLoop::runUntil(const std::function<bool()>& predicate, Duration limit) {
    impl_->mainThread = std::this_thread::get_id();
    auto deadline = Clock::now() + limit;
    // Wakes the loop now and then, so a predicate over state that another
    // thread changes without posting is still seen.
    GSource* tick = g_timeout_source_new(5);
    g_source_set_callback(
        tick, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr, nullptr);
    g_source_attach(tick, impl_->context);
    bool held;
    while (!(held = predicate()) && Clock::now() < deadline) {
        g_main_context_iteration(impl_->context, TRUE);
    }
    g_source_destroy(tick);
    g_source_unref(tick);
    return held;
}

bool MainLoop::isMainThread() const {
    return std::this_thread::get_id() == impl_->mainThread;
}

MainLoop::TimePoint MainLoop::now() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->nowLocked();
}

void MainLoop::useTestClock() {
    {
        std::lock_guard lock(impl_->mutex);
        // Virtual time starts at the present, so timers already scheduled keep their remaining
        // wait. A repeated call leaves the time reached so far alone.
        if (!impl_->testClock) {
            impl_->virtualNow = Clock::now();
            impl_->testClock = true;
        }
    }
    impl_->wake();
}

void MainLoop::useRealClock() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->testClock = false;
    }
    // The poll may be waiting without a timeout from the test clock; waking it makes it compute
    // one from the real deadlines.
    impl_->wake();
}

bool MainLoop::usesTestClock() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->testClock;
}

// With timers at +10 and +30, advance(20) sets the time to +10, fires the first, then stops at +20
// with the second still waiting.
void MainLoop::advance(Duration by) {
    TimePoint target;
    {
        std::lock_guard lock(impl_->mutex);
        if (!impl_->testClock) {
            throw std::logic_error("MainLoop::advance needs the test clock");
        }
        target = impl_->virtualNow + std::max(by, Duration::zero());
    }
    // Work ready now runs before time moves, so timers it schedules count from the old time.
    impl_->runUntilIdle();
    for (;;) {
        {
            std::lock_guard lock(impl_->mutex);
            if (impl_->timers.empty() || impl_->timers.begin()->first.first > target) {
                impl_->virtualNow = target;
                break;
            }
            // The maximum keeps time from stepping back for a timer that is already overdue.
            impl_->virtualNow = std::max(impl_->virtualNow, impl_->timers.begin()->first.first);
        }
        // Fires the timers due now, one at a time, each followed by the work it
        // posts. Nothing runs only when another thread owns the main context.
        if (!impl_->runUntilIdle()) {
            throw std::logic_error("MainLoop::advance cannot run the loop on this thread");
        }
    }
    impl_->runUntilIdle();
}

}  // namespace platform
