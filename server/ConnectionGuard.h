#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace server {

// Keeps slow and greedy clients from holding the server's worker threads and memory: a watcher
// thread looks at the accepted connections a few times a second and shuts down those whose next
// request has not fully sent its headers within the deadline (counted from the connection's
// start or the previous answer), those that sent more than a request may hold since their last
// answer (the library keeps a header line however long it grows), and those past the number of
// connections one client address may hold (the newest go). The HTTP side reports when headers
// arrive and answers leave.
class ConnectionGuard {
  public:
    struct Limits {
        std::chrono::milliseconds headerDeadline{8000};
        std::size_t connectionsPerClient = 32;
        std::uint64_t bytesPerRequest = 1024 * 1024;
        std::chrono::milliseconds scanInterval{250};
    };

    explicit ConnectionGuard(Limits limits);
    ~ConnectionGuard();
    ConnectionGuard(const ConnectionGuard&) = delete;
    ConnectionGuard& operator=(const ConnectionGuard&) = delete;

    // Watches the connections accepted on the port until stop().
    void start(int port);
    void stop();

    void headersArrived(const httplib::Request& request);
    void answered(const httplib::Request& request);

  private:
    using Clock = std::chrono::steady_clock;
    using Peer = std::pair<std::string, int>;  // address and port
    struct Tracked {
        int fd = -1;  // -1 until a scan has seen the connection
        Clock::time_point firstSeen;
        std::optional<Clock::time_point> waitingSince;  // nothing while a request is in hand
        bool answeredSinceScan = false;   // the next scan takes the byte count as the new base
        std::uint64_t bytesAtAnswer = 0;  // counted from the connection's start until an answer
    };

    void watch(int port);
    void scan(int port);

    const Limits limits_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::map<Peer, Tracked> connections_;
    std::thread watcher_;
};

}  // namespace server
