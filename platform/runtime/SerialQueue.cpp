#include "platform/runtime/SerialQueue.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {

struct SerialQueue::Impl {
    std::string name;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Task> tasks;
    std::uint64_t added = 0;     // tasks ever added
    std::uint64_t finished = 0;  // tasks that have run to the end
    bool stopping = false;
    std::thread worker;                       // started by the first task
    std::atomic<std::thread::id> workerId{};  // read by isCurrent() from any thread

    void work() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stopping || !tasks.empty(); });
            if (tasks.empty()) {
                return;  // stopping, and everything added has run
            }
            Task task = std::move(tasks.front());
            tasks.pop_front();
            lock.unlock();
            task();
            task = nullptr;  // its captures go before drain() sees it finished
            lock.lock();
            ++finished;
            changed.notify_all();
        }
    }
};

SerialQueue::SerialQueue(std::string name) : impl_(std::make_unique<Impl>()) {
    impl_->name = std::move(name);
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->changed.notify_all();
    if (impl_->worker.joinable()) {  // a queue never given a task has no worker
        impl_->worker.join();
    }
}

void SerialQueue::async(Task task) {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->tasks.push_back(std::move(task));
        ++impl_->added;
        // The worker starts with the first task: a queue nothing uses costs no thread.
        if (!impl_->worker.joinable()) {
            // The worker takes this lock before its first task, so isCurrent() knows it by then.
            impl_->worker = std::thread([impl = impl_.get()] { impl->work(); });
            impl_->workerId.store(impl_->worker.get_id());
        }
    }
    impl_->changed.notify_all();
}

void SerialQueue::sync(Task task) {
    if (isCurrent()) {
        task();
        return;
    }
    bool done = false;
    async([&] {
        task();
        std::lock_guard lock(impl_->mutex);
        done = true;
    });
    std::unique_lock lock(impl_->mutex);
    impl_->changed.wait(lock, [&] { return done; });
}

void SerialQueue::drain() {
    if (isCurrent()) {
        return;
    }
    std::unique_lock lock(impl_->mutex);
    std::uint64_t target = impl_->added;
    impl_->changed.wait(lock, [&] { return impl_->finished >= target; });
}

bool SerialQueue::isCurrent() const {
    return std::this_thread::get_id() == impl_->workerId.load();
}

const std::string& SerialQueue::name() const {
    return impl_->name;
}

}  // namespace platform
