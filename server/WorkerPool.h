#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

// The HTTP library's task queue: one task per accepted connection, which holds its worker for
// the connection's life. Workers are started as connections wait for one, up to `most`, so
// connections that hold theirs (slow clients, until the connection guard ends them) leave
// others a worker without the pool keeping hundreds of idle threads from the start.
class WorkerPool : public httplib::TaskQueue {
  public:
    explicit WorkerPool(std::size_t most);
    ~WorkerPool() override;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void enqueue(std::function<void()> task) override;
    // Runs what is queued, then ends the workers.
    void shutdown() override;

  private:
    void work();

    const std::size_t most_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::thread> workers_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace server
