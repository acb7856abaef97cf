/*
 * Drives the shared MainLoop through its timers, posted tasks, cross-thread wake-ups and
 * descriptor watches. The fixture puts the loop on a test clock, so timer tests move time with
 * advance() and compare exact firing times instead of sleeping. Because the loop is one instance
 * for the process, anything left scheduled could reach a later test; Timer and FdWatch handles
 * held in locals cancel their work on destruction, and the fixture drains the queue and restores
 * the real clock.
 */
#include "platform/runtime/MainLoop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using platform::Duration;
using platform::FdWatch;
using platform::MainLoop;
using platform::Timer;

namespace {

class MainLoopTest : public ::testing::Test {
  protected:
    // The start time is read after the clock switch, since times from the two clocks need not be
    // comparable.
    void SetUp() override {
        loop.useTestClock();
        start = loop.now();
    }
    void TearDown() override {
        // Tasks still queued run here, before the clock changes, so they do not carry over into
        // the next test on the shared loop.
        loop.runUntilIdle();
        loop.useRealClock();
    }
    long elapsedMs() const {
        // Counts from the start member rather than from zero, because the loop's clock need not
        // begin at zero.
        return std::chrono::duration_cast<Duration>(loop.now() - start).count();
    }

    MainLoop& loop = MainLoop::shared();
    MainLoop::TimePoint start;
};

// One firing and the time it happened, in milliseconds since start. Equality lets a test compare a
// whole sequence at once.
struct Fired {
    std::string label;
    long atMs;
    friend bool operator==(const Fired&, const Fired&) = default;
};

// GoogleTest finds this operator when a comparison fails and prints a firing as, for example,
// a@10.
std::ostream& operator<<(std::ostream& out, const Fired& fired) {
    return out << fired.label << "@" << fired.atMs;
}

TEST_F(MainLoopTest, TestClockFiresTimersInDeadlineOrder) {
    struct ScheduledTimer {
        std::string label;
        Duration delay;
        bool repeating = false;
    };
    // Timers are scheduled in the listed order, then the steps are applied one after another. In
    // the small-steps case 3+3+3+0 leaves the clock at 9, the next step of 1 reaches 10 and fires
    // the timer, and the last 5 must fire nothing more.
    struct Case {
        std::string name;
        std::vector<ScheduledTimer> timers;
        std::vector<Duration> advances;
        std::vector<Fired> expected;
    };
    const std::vector<Case> cases = {
        {"deadline order, not scheduling order",
         {{"c", 30ms}, {"a", 10ms}, {"b", 20ms}},
         {100ms},
         {{"a", 10}, {"b", 20}, {"c", 30}}},
        {"equal deadlines keep scheduling order",
         {{"x", 10ms}, {"y", 10ms}, {"z", 5ms}, {"w", 10ms}},
         {10ms},
         {{"z", 5}, {"x", 10}, {"y", 10}, {"w", 10}}},
        {"deadline on the window's edge fires, beyond it waits",
         {{"edge", 40ms}, {"late", 41ms}},
         {40ms},
         {{"edge", 40}}},
        {"small steps reach the deadline exactly",
         {{"t", 10ms}},
         {3ms, 3ms, 3ms, 0ms, 1ms, 5ms},
         {{"t", 10}}},
        {"zero delay fires on advance(0)", {{"now", 0ms}}, {0ms}, {{"now", 0}}},
        {"repeating fires once per step",
         {{"r", 10ms, true}},
         {35ms},
         {{"r", 10}, {"r", 20}, {"r", 30}}},
        // A repeat's next step is scheduled when the previous one fires, so
        // it comes after a one-shot scheduled earlier for the same instant.
        {"repeating interleaves with one-shots",
         {{"r", 10ms, true}, {"once", 15ms}, {"tie", 20ms}},
         {25ms},
         {{"r", 10}, {"once", 15}, {"tie", 20}, {"r", 20}}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The clock keeps its value between cases. Without a new start, the second case would see
        // its first timer at 105 instead of 5, after the 100 ms the first case used.
        start = loop.now();
        std::vector<Fired> fired;
        // Holds the handles until the case ends, then cancels what is left, such as the timer at
        // 41 ms or the repeating ones. Declared after the fired list, it is destroyed first, so no
        // live timer refers to a dead list.
        std::vector<Timer> timers;
        for (const auto& timer : testCase.timers) {
            // The label is copied because the callback runs after this loop variable is gone.
            auto record = [&, label = timer.label] { fired.push_back({label, elapsedMs()}); };
            timers.push_back(timer.repeating ? loop.scheduleRepeating(timer.delay, record)
                                             : loop.schedule(timer.delay, record));
        }
        for (Duration step : testCase.advances) {
            loop.advance(step);
        }
        EXPECT_EQ(fired, testCase.expected);
    }
}

// At 10 ms the first timer posts a task, which runs ahead of the second timer although that one is
// due at the same instant. The timer it schedules is due at 10+5=15, inside the 30 ms window, so
// it fires in the same advance; the one due at 10+50=60 waits for the next.
TEST_F(MainLoopTest, PostedWorkRunsBeforeTheNextTimerAndNewTimersInTheWindowFire) {
    std::vector<Fired> fired;
    auto record = [&](std::string label) { fired.push_back({std::move(label), elapsedMs()}); };
    Timer later;
    Timer inWindow;
    Timer first = loop.schedule(10ms, [&] {
        record("first");
        loop.post([&] { record("posted by first"); });
        // The handle goes to a variable outside the callback, because dropping it here would
        // cancel the new timer at once.
        inWindow = loop.schedule(5ms, [&] { record("scheduled by first"); });
        later = loop.schedule(50ms, [&] { record("beyond the window"); });
    });
    Timer second = loop.schedule(10ms, [&] { record("second"); });
    Timer third = loop.schedule(12ms, [&] { record("third"); });

    loop.advance(30ms);
    EXPECT_EQ(fired, (std::vector<Fired>{{"first", 10},
                                         {"posted by first", 10},
                                         {"second", 10},
                                         {"third", 12},
                                         {"scheduled by first", 15}}));
    // The clock ends at the full window, not at the last firing at 15.
    EXPECT_EQ(elapsedMs(), 30);
    EXPECT_TRUE(later.isActive());

    fired.clear();
    loop.advance(30ms);
    EXPECT_EQ(fired, (std::vector<Fired>{{"beyond the window", 60}}));
}

TEST_F(MainLoopTest, TimeStandsStillUntilAdvanced) {
    // Running the queue dry must not move the test clock; it moves by advance() alone.
    loop.runUntilIdle();
    EXPECT_EQ(loop.now(), start);
    loop.advance(25ms);
    EXPECT_EQ(loop.now() - start, 25ms);
    EXPECT_TRUE(loop.usesTestClock());
}

TEST_F(MainLoopTest, RepeatingTimerCancelledInsideItsOwnCallbackStops) {
    int count = 0;
    Timer timer;
    // The handle is declared first and assigned afterwards so that the callback can reach it by
    // reference and cancel its own timer.
    timer = loop.scheduleRepeating(10ms, [&] {
        if (++count == 3) {
            timer.cancel();
        }
    });
    // Firings at 10, 20 and 30 bring the count to 3; the remaining 70 ms must add none.
    loop.advance(100ms);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(timer.isActive());
}

TEST_F(MainLoopTest, TimerCancelledByAnEarlierTimerWithTheSameDeadlineNeverFires) {
    bool victimFired = false;
    Timer victim;
    // The victim is still empty here and is filled in on the next line. Scheduling the killer
    // first is what makes it run first, as equal deadlines keep scheduling order.
    Timer killer = loop.schedule(10ms, [&] { victim.cancel(); });
    victim = loop.schedule(10ms, [&] { victimFired = true; });
    loop.advance(20ms);
    EXPECT_FALSE(victimFired);
}

TEST_F(MainLoopTest, DestroyingTheOwnerStopsItsRepeatingTimer) {
    struct Ticker {
        Timer timer;
    };
    int ticks = 0;
    auto owner = std::make_unique<Ticker>();
    owner->timer = loop.scheduleRepeating(10ms, [&] { ++ticks; });
    // Ticks fall at 10 and 20, giving two; the next would be at 30, after the owner is gone.
    loop.advance(25ms);
    EXPECT_EQ(ticks, 2);
    owner.reset();
    loop.advance(100ms);
    EXPECT_EQ(ticks, 2);
}

TEST_F(MainLoopTest, OwnerDestroyedFromInsideItsTimerCallback) {
    struct Ticker {
        Timer timer;
        std::string name = "a capture that must outlive the call";
    };
    std::unique_ptr<Ticker> owner = std::make_unique<Ticker>();
    std::vector<std::string> seen;
    // Resetting the owner destroys the timer whose callback is running. The line after it still
    // uses the captured reference to the list, so the loop has to keep the callable alive until
    // the call returns.
    owner->timer = loop.scheduleRepeating(10ms, [&, ticker = owner.get()] {
        seen.push_back(ticker->name);
        owner.reset();
        seen.push_back("after reset");
    });
    loop.advance(50ms);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"a capture that must outlive the call", "after reset"}));
}

TEST_F(MainLoopTest, TimerHandleMovesAndReassignment) {
    int first = 0;
    int second = 0;
    Timer timer = loop.schedule(10ms, [&] { ++first; });
    Timer moved = std::move(timer);
    EXPECT_FALSE(timer.isActive());
    EXPECT_TRUE(moved.isActive());
    // Assigning over an active handle cancels the timer it held, so just the second counter may
    // change.
    moved = loop.schedule(10ms, [&] { ++second; });  // cancels the first
    loop.advance(10ms);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(moved.isActive()) << "a fired one-shot is no longer active";
}

TEST_F(MainLoopTest, PostAfterRunsWithoutAHandle) {
    bool ran = false;
    // With no handle to hold, nothing here can cancel the task. Advancing by 9 and then by 1 pins
    // its deadline to exactly 10 ms.
    loop.postAfter(10ms, [&] { ran = true; });
    loop.advance(9ms);
    EXPECT_FALSE(ran);
    loop.advance(1ms);
    EXPECT_TRUE(ran);
}

TEST_F(MainLoopTest, PostedTasksRunInOrderIncludingTasksPostedByTasks) {
    std::vector<int> order;
    loop.post([&] {
        order.push_back(1);
        // Posted while 2 and 3 are already waiting, this task joins the end of the queue and so
        // runs last.
        loop.post([&] { order.push_back(4); });
    });
    loop.post([&] { order.push_back(2); });
    loop.post([&] { order.push_back(3); });
    loop.runUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(MainLoopTest, PostsFromOtherThreadsArriveOnTheMainThreadInOrder) {
    constexpr int threads = 4;
    constexpr int perThread = 2000;
    std::vector<std::vector<int>> received(threads);
    int total = 0;
    bool allOnMain = true;
    std::vector<std::thread> producers;
    for (int t = 0; t < threads; ++t) {
        producers.emplace_back([&, t] {
            EXPECT_FALSE(loop.isMainThread());
            for (int i = 0; i < perThread; ++i) {
                // The task body runs on the main thread, so the vectors and the counter need no
                // lock although four threads post. Only the posting crosses threads.
                loop.post([&, t, i] {
                    allOnMain = allOnMain && loop.isMainThread();
                    received[t].push_back(i);
                    ++total;
                });
            }
        });
    }
    // Tasks are consumed while producers are still posting, until 4*2000=8000 have run. Joining
    // comes afterwards.
    EXPECT_TRUE(loop.runUntil([&] { return total == threads * perThread; }));
    for (auto& producer : producers) {
        producer.join();
    }
    EXPECT_TRUE(allOnMain);
    for (int t = 0; t < threads; ++t) {
        // Order is promised per producer. How the four streams interleave is left open, so each
        // one is checked by itself.
        ASSERT_EQ(received[t].size(), static_cast<size_t>(perThread));
        for (int i = 0; i < perThread; ++i) {
            ASSERT_EQ(received[t][i], i) << "producer " << t;
        }
    }
}

TEST_F(MainLoopTest, RunStopsOnQuitFromAnotherThread) {
    std::thread quitter;
    // The thread is started from inside a task so that the quit arrives once run() is under way.
    // The task finishes before run() returns, so the thread object is assigned by the time it is
    // joined.
    loop.post([&] { quitter = std::thread([&] { loop.quit(); }); });
    loop.run();
    quitter.join();
    SUCCEED();
}

TEST_F(MainLoopTest, RunUntilSeesStateChangedByAnotherThreadAndGivesUpAtTheLimit) {
    std::atomic<bool> flag = false;
    // Since nothing is posted, runUntil() has to look at the condition again without being woken
    // by a task.
    std::thread setter([&] { flag = true; });  // changes state without posting
    EXPECT_TRUE(loop.runUntil([&] { return flag.load(); }));
    setter.join();
    EXPECT_FALSE(loop.runUntil([] { return false; }, 30ms));
}

TEST_F(MainLoopTest, AdvanceOnTheRealClockIsRefused) {
    loop.useRealClock();
    EXPECT_THROW(loop.advance(1ms), std::logic_error);
}

TEST_F(MainLoopTest, RealClockTimerFires) {
    loop.useRealClock();
    // Taken before scheduling, so the measured span cannot be shorter than the delay. There is no
    // upper bound, because a busy machine may fire the timer late.
    auto before = MainLoop::Clock::now();
    bool fired = false;
    Timer timer = loop.schedule(20ms, [&] { fired = true; });
    EXPECT_TRUE(loop.runUntil([&] { return fired; }));
    EXPECT_GE(MainLoop::Clock::now() - before, 20ms);
}

// Owns both ends of a pipe and closes them on destruction. The write end can be closed early to
// produce a hang-up at the reader.
class Pipe {
  public:
    Pipe() {
        if (pipe(fds_) != 0) {
            throw std::runtime_error("pipe failed");
        }
    }
    ~Pipe() {
        closeWriter();
        close(fds_[0]);
    }
    int reader() const { return fds_[0]; }
    int writer() const { return fds_[1]; }
    // Marking the end as closed makes a second call harmless. The destructor calls this again, and
    // closing the same number twice could hit a descriptor opened in between.
    void closeWriter() {
        if (fds_[1] >= 0) {
            close(fds_[1]);
            fds_[1] = -1;
        }
    }

  private:
    int fds_[2];
};

TEST_F(MainLoopTest, WatchReportsReadableDataAndHangUp) {
    Pipe pipe;
    std::vector<std::string> reads;
    FdWatch watch = loop.watch(pipe.reader(), FdWatch::Readable, [&](unsigned ready) {
        // Hang-up arrives as Readable too, so the callback learns of it from a read that returns
        // 0.
        EXPECT_EQ(ready, FdWatch::Readable);
        char buffer[16];
        ssize_t got = read(pipe.reader(), buffer, sizeof buffer);
        reads.push_back(got > 0 ? std::string(buffer, got) : "eof");
        // Once the writer is closed the read end stays readable for good, so the watch is
        // cancelled to avoid reporting the end again.
        if (got <= 0) {
            watch.cancel();
        }
    });
    loop.runUntilIdle();
    EXPECT_TRUE(reads.empty());

    ASSERT_EQ(write(pipe.writer(), "ping", 4), 4);
    loop.runUntilIdle();
    EXPECT_EQ(reads, (std::vector<std::string>{"ping"}));

    pipe.closeWriter();
    loop.runUntilIdle();
    EXPECT_EQ(reads, (std::vector<std::string>{"ping", "eof"}));
    EXPECT_FALSE(watch.isActive());
}

TEST_F(MainLoopTest, WatchFollowsSetEventsForWritable) {
    Pipe pipe;
    int writableCalls = 0;
    // An empty pipe has room for data, so its write end is ready at once and stays ready until the
    // watch is switched off.
    FdWatch watch = loop.watch(pipe.writer(), FdWatch::Writable, [&](unsigned ready) {
        EXPECT_EQ(ready, FdWatch::Writable);
        ++writableCalls;
        watch.setEvents(0);  // the way a client stops watching once its output is flushed
    });
    loop.runUntilIdle();
    EXPECT_EQ(writableCalls, 1);

    loop.runUntilIdle();
    EXPECT_EQ(writableCalls, 1) << "not watched, so not reported";

    // Nothing about the pipe has changed; asking for the event again is enough to have it
    // reported.
    watch.setEvents(FdWatch::Writable);
    loop.runUntilIdle();
    EXPECT_EQ(writableCalls, 2);
}

TEST_F(MainLoopTest, WatchSwitchesBetweenReadableAndWritable) {
    Pipe pipe;
    // The byte is there before the watch starts, so the first run stays silent because of the
    // empty event set, not for lack of data.
    ASSERT_EQ(write(pipe.writer(), "x", 1), 1);
    std::vector<unsigned> reports;
    // The read end is readable but never writable; adding Writable must not hide Readable.
    FdWatch watch = loop.watch(pipe.reader(), 0, [&](unsigned ready) {
        reports.push_back(ready);
        char byte;
        EXPECT_EQ(read(pipe.reader(), &byte, 1), 1);
    });
    loop.runUntilIdle();
    EXPECT_TRUE(reports.empty()) << "no events watched";

    // The report holds what is ready, not what was asked for, so Writable must be absent. Reading
    // the one byte empties the pipe, which leaves a single report.
    watch.setEvents(FdWatch::Readable | FdWatch::Writable);
    loop.runUntilIdle();
    EXPECT_EQ(reports, (std::vector<unsigned>{FdWatch::Readable}));
}

TEST_F(MainLoopTest, DestroyedWatchIsNotCalled) {
    Pipe pipe;
    int calls = 0;
    auto watch = std::make_unique<FdWatch>(
        loop.watch(pipe.reader(), FdWatch::Readable, [&](unsigned) { ++calls; }));
    watch.reset();
    // Data arrives after the watch is gone, so a registration left behind would show up as a call.
    ASSERT_EQ(write(pipe.writer(), "x", 1), 1);
    loop.runUntilIdle();
    EXPECT_EQ(calls, 0);
}

}  // namespace
