#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace testsupport {

// One TCP connection to a loopback server, for bytes no HTTP client would send: broken
// framing, pipelined requests, headers that trickle in. Optionally from another loopback
// address (127.0.0.2 and up), so a test can play several clients.
//
//   RawHttpConnection connection(server.port());
//   connection.send("GET /%FF HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
//   auto answer = connection.readAnswer();   // status, lower-case headers, body
class RawHttpConnection {
  public:
    struct Answer {
        int status = 0;
        std::map<std::string, std::string> headers;  // names in lower case
        std::string body;
    };

    explicit RawHttpConnection(int port, const std::string& fromAddress = "127.0.0.1",
                               int receiveBuffer = 0);
    ~RawHttpConnection();
    RawHttpConnection(const RawHttpConnection&) = delete;
    RawHttpConnection& operator=(const RawHttpConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    // False when the bytes could not all be written (the server closed, or the write stalled
    // past the timeout).
    bool send(std::string_view bytes,
              std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
    // The next answer, with a body framed by Content-Length; nothing when the connection ends
    // or stays silent before a whole answer arrived.
    std::optional<Answer> readAnswer(
        std::chrono::milliseconds timeout = std::chrono::milliseconds(10000));
    // True when the server has closed the connection, waiting at most `timeout` for it;
    // whatever arrives meanwhile is read and dropped.
    bool closedWithin(std::chrono::milliseconds timeout);

  private:
    // Reads what is there within the timeout into pending_; false on end or error.
    bool receive(std::chrono::milliseconds timeout);

    int fd_ = -1;
    std::string pending_;
    bool ended_ = false;
};

}  // namespace testsupport
