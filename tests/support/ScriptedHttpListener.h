#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

// A small HTTP/1.1 listener on 127.0.0.1 for tests of HTTP clients: every request is recorded
// and answered by the test's script, one connection at a time, each closed after its answer.
class ScriptedHttpListener {
  public:
    struct Request {
        std::string method;
        std::string target;
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
    };
    struct Reply {
        Reply(long status = 200, std::string body = {},
              std::vector<std::pair<std::string, std::string>> headers = {})
            : status(status), body(std::move(body)), headers(std::move(headers)) {}
        // Closes the connection without answering.
        static Reply dropped() {
            Reply reply;
            reply.drop = true;
            return reply;
        }

        // Answers as a server that keeps its connections would (no "Connection: close"), and
        // then closes the connection all the same, as such a server does when it is idle.
        static Reply closedWhileKeptAlive(long status, std::string body) {
            Reply reply(status, std::move(body));
            reply.keepAlive = true;
            return reply;
        }

        long status;
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
        bool drop = false;
        bool keepAlive = false;
    };
    // Called on the listener's thread with the request and its position (0 for the first).
    using Script = std::function<Reply(const Request&, std::size_t index)>;

    explicit ScriptedHttpListener(Script script);
    ~ScriptedHttpListener();
    ScriptedHttpListener(const ScriptedHttpListener&) = delete;
    ScriptedHttpListener& operator=(const ScriptedHttpListener&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(std::string_view path = "/") const;

    std::vector<Request> requests() const;
    std::size_t requestCount() const;

    // A loopback port that nothing listens on (bound and released at once).
    static int unusedPort();

  private:
    void serve();
    void handle(int connection);

    Script script_;
    int listener_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
    std::thread thread_;
};

// A loopback port that takes connections (the kernel accepts them into its backlog) and never
// reads or answers: a stalled server.
class SilentListener {
  public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(std::string_view path = "/") const;

  private:
    int listener_ = -1;
    int port_ = 0;
};

}  // namespace testsupport
