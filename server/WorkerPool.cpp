#include "server/WorkerPool.h"

#include <system_error>

#include "server/ServerLog.h"

namespace server {

WorkerPool::WorkerPool(std::size_t most) : most_(most) {}

WorkerPool::~WorkerPool() {
    shutdown();
}

void WorkerPool::enqueue(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
        if (idle_ < tasks_.size() && workers_.size() < most_) {
            try {
                workers_.emplace_back([this] { work(); });
            } catch (const std::system_error& error) {
                // The task waits for a worker that is there already.
                ServerLog::line(std::string("cannot start another worker: ") + error.what());
            }
        }
    }
    ready_.notify_one();
}

void WorkerPool::shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (auto& worker : workers_) {
        if (worker.joinable()) {
            worker.join();
        }
    }
}

void WorkerPool::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
        --idle_;
        if (tasks_.empty()) {
            return;
        }
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}

}  // namespace server
