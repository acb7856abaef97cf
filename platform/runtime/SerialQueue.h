#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/runtime/MainLoop.h"

namespace platform {

// One worker thread, started by the first task, running tasks in the order they were added.
// Destroying the queue finishes the tasks already added, then joins.
class SerialQueue {
  public:
    using Task = std::function<void()>;

    explicit SerialQueue(std::string name);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    // Any thread, including the queue itself.
    void async(Task task);
    // Runs the task on the queue and waits for it. Called from the queue
    // itself, it runs the task at once rather than deadlocking.
    void sync(Task task);
    // Waits until every task added so far has run. For tests and shutdown.
    // Called from the queue itself it returns at once (those tasks cannot run
    // while it waits).
    void drain();
    // Runs work on the queue, then hands its result to the completion on the main loop.
    template <typename Result>
    void asyncThenMain(std::function<Result()> work, std::function<void(Result)> completion);

    bool isCurrent() const;
    const std::string& name() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

template <typename Result>
void SerialQueue::asyncThenMain(std::function<Result()> work,
                                std::function<void(Result)> completion) {
    async([work = std::move(work), completion = std::move(completion)]() mutable {
        // Shared so that a move-only result still fits in a copyable Task.
        auto result = std::make_shared<Result>(work());
        MainLoop::shared().post(
            [completion = std::move(completion), result]() { completion(std::move(*result)); });
    });
}

}  // namespace platform
