#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

// One worker thread running tasks in the order they were added.
// Destroying the queue finishes the tasks already added, then joins.
class SerialQueue {
public:
    using Task = std::function<void()>;

    explicit SerialQueue(std::string name);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(Task task);
    // Runs the task on the queue and waits for it. Must not be called from the queue itself.
    void sync(Task task);
    // Waits until every task added so far has run. For tests and shutdown.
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

}  // namespace platform
