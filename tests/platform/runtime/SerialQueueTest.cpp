#include "platform/runtime/SerialQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "platform/runtime/MainLoop.h"

using platform::MainLoop;
using platform::SerialQueue;

namespace {

TEST(SerialQueueTest, KeepsEachProducersOrderAndRunsOneTaskAtATime) {
    constexpr int producers = 8;
    constexpr int perProducer = 500;
    SerialQueue queue("fifo");
    std::vector<std::vector<int>> received(producers);  // touched only on the queue
    std::atomic<int> running = 0;
    std::atomic<bool> overlapped = false;
    std::atomic<bool> offQueue = false;
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p) {
        threads.emplace_back([&, p] {
            for (int i = 0; i < perProducer; ++i) {
                queue.async([&, p, i] {
                    if (running.fetch_add(1) != 0) {
                        overlapped = true;
                    }
                    if (!queue.isCurrent()) {
                        offQueue = true;
                    }
                    received[p].push_back(i);
                    running.fetch_sub(1);
                });
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    queue.drain();
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(offQueue);
    for (int p = 0; p < producers; ++p) {
        ASSERT_EQ(received[p].size(), static_cast<size_t>(perProducer));
        for (int i = 0; i < perProducer; ++i) {
            ASSERT_EQ(received[p][i], i) << "producer " << p;
        }
    }
}

TEST(SerialQueueTest, DrainWaitsForEverythingAddedBefore) {
    SerialQueue queue("drain");
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> done = 0;
    queue.async([&] {
        released.wait();
        ++done;
    });
    for (int i = 0; i < 50; ++i) {
        queue.async([&] { ++done; });
    }
    std::thread releaser([&] { release.set_value(); });
    queue.drain();
    EXPECT_EQ(done, 51);
    releaser.join();
}

TEST(SerialQueueTest, SyncWaitsForItsTaskAndRunsInlineOnTheQueue) {
    SerialQueue queue("sync");
    EXPECT_FALSE(queue.isCurrent());
    std::vector<int> order;
    queue.async([&] { order.push_back(1); });
    queue.sync([&] {
        order.push_back(2);
        queue.sync([&] { order.push_back(3); });  // from the queue itself: no deadlock
        queue.drain();                            // likewise
    });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue.name(), "sync");
}

TEST(SerialQueueTest, DestructionFinishesQueuedWork) {
    std::atomic<int> done = 0;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::thread releaser;
    {
        SerialQueue queue("shutdown");
        queue.async([&] { released.wait(); });
        for (int i = 0; i < 100; ++i) {
            queue.async([&] { ++done; });
        }
        releaser = std::thread([&] { release.set_value(); });
    }
    EXPECT_EQ(done, 100);
    releaser.join();
}

std::ptrdiff_t threadsOfThisProcess() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                         std::filesystem::directory_iterator());
}

TEST(SerialQueueTest, AQueueStartsItsThreadWithItsFirstTask) {
    const auto before = threadsOfThisProcess();
    {
        SerialQueue unused("unused");
        unused.drain();
        EXPECT_FALSE(unused.isCurrent());
        EXPECT_EQ(threadsOfThisProcess(), before);
    }  // ends without a worker to join

    SerialQueue queue("first");
    EXPECT_EQ(threadsOfThisProcess(), before);
    bool currentInFirstTask = false;
    queue.async([&] { currentInFirstTask = queue.isCurrent(); });
    queue.drain();
    EXPECT_TRUE(currentInFirstTask);
    EXPECT_FALSE(queue.isCurrent());
    EXPECT_EQ(threadsOfThisProcess(), before + 1);
}

TEST(SerialQueueTest, AsyncThenMainDeliversTheResultOnTheMainLoop) {
    MainLoop& loop = MainLoop::shared();
    loop.runUntilIdle();  // the test thread runs the loop
    SerialQueue queue("work");
    bool workOnQueue = false;
    bool completionOnMain = false;
    std::unique_ptr<int> delivered;
    queue.asyncThenMain<std::unique_ptr<int>>(
        [&] {
            workOnQueue = queue.isCurrent();
            return std::make_unique<int>(42);
        },
        [&](std::unique_ptr<int> result) {
            completionOnMain = loop.isMainThread();
            delivered = std::move(result);
        });
    ASSERT_TRUE(loop.runUntil([&] { return delivered != nullptr; }));
    EXPECT_TRUE(workOnQueue);
    EXPECT_TRUE(completionOnMain);
    EXPECT_EQ(*delivered, 42);
}

}  // namespace
