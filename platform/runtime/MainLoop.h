#pragma once

#include <cassert>
#include <chrono>
#include <functional>
#include <memory>

namespace platform {

struct TimerState;
struct FdWatchState;

using Task = std::function<void()>;
using Duration = std::chrono::milliseconds;

// A timer owned by its user: destroying (or cancelling) it stops it, so a
// callback never outlives the object that scheduled it.
class Timer {
  public:
    Timer() = default;
    Timer(Timer&&) noexcept;
    Timer& operator=(Timer&&) noexcept;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    // Safe to call from inside the timer's own callback. From another thread
    // it stops later firings, but a callback already running may still finish.
    void cancel();
    // True while the timer will still fire (a fired one-shot is no longer active).
    bool isActive() const;

  private:
    friend class MainLoop;
    explicit Timer(std::shared_ptr<TimerState> state);
    std::shared_ptr<TimerState> state_;
};

// A watch of a file descriptor on the main loop; destroying it stops the watch.
class FdWatch {
  public:
    enum Events : unsigned { Readable = 1, Writable = 2 };
    using Callback = std::function<void(unsigned readyEvents)>;

    FdWatch() = default;
    FdWatch(FdWatch&&) noexcept;
    FdWatch& operator=(FdWatch&&) noexcept;
    FdWatch(const FdWatch&) = delete;
    FdWatch& operator=(const FdWatch&) = delete;
    ~FdWatch();

    // Changes the events watched for (e.g. add Writable while output is pending).
    void setEvents(unsigned events);
    void cancel();
    bool isActive() const;

  private:
    friend class MainLoop;
    explicit FdWatch(std::shared_ptr<FdWatchState> state);
    std::shared_ptr<FdWatchState> state_;
};

// The process's main run loop, on GLib's default main context. Tasks and
// timers run on the thread that runs the loop (the main thread).
//
// Test clock: after useTestClock(), time stands still until advance() moves
// it; due timers then fire in deadline order, each seeing now() equal to its
// own deadline. Posted tasks and file-descriptor watches keep working.
class MainLoop {
  public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;

    static MainLoop& shared();

    // Any thread: runs the task on the main thread, after tasks posted before it.
    void post(Task task);

    // One-shot and repeating timers; they fire on the main thread. A repeating
    // timer keeps its cadence (each deadline is the previous one plus the
    // interval) and fires at most once per step; its interval is at least 1 ms.
    [[nodiscard]] Timer schedule(Duration delay, Task task);
    [[nodiscard]] Timer scheduleRepeating(Duration interval, Task task);
    // A one-shot task with no owner; it runs even if nobody keeps a handle.
    void postAfter(Duration delay, Task task);

    // Main thread. Hang-up and error conditions are reported as whichever of
    // the watched events is set, so the owner's read or write sees them.
    [[nodiscard]] FdWatch watch(int fd, unsigned events, FdWatch::Callback callback);

    // Runs until quit() is called. quit() may be called from any thread and
    // stops the innermost running run().
    void run();
    void quit();

    // Runs ready work (posted tasks, due timers, ready descriptors) without
    // blocking, until none is left. For tests.
    void runUntilIdle();
    // Runs the loop until the predicate holds or the real-time limit passes;
    // answers whether the predicate held. For tests that wait on threads or sockets.
    bool runUntil(const std::function<bool()>& predicate,
                  Duration limit = std::chrono::seconds(10));

    // The main thread is the one that created the loop, or last ran it.
    bool isMainThread() const;
    TimePoint now() const;

    // Test clock.
    void useTestClock();
    void useRealClock();
    bool usesTestClock() const;
    // Moves the test clock forward, firing every timer that falls due, in
    // order (equal deadlines in scheduling order), and the work they post (before the next timer
    // fires). Timers scheduled meanwhile that fall due within the window fire too. Throws
    // std::logic_error on the real clock.
    void advance(Duration by);

  private:
    friend struct TimerState;
    MainLoop();
    ~MainLoop();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Stops a debug build at a call off the main thread into an object that is main-thread only;
// a release build checks nothing.
inline void assertMainThread() {
    assert(MainLoop::shared().isMainThread());
}

}  // namespace platform
