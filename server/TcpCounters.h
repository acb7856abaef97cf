#pragma once

#include <cstdint>

namespace server {

// What the kernel counts for a TCP socket. Kept apart from the HTTP library's header, whose
// socket headers clash with the kernel's TCP header that has the counters.
class TcpCounters {
  public:
    // Bytes received from the peer over the connection's life; 0 when the kernel cannot say.
    static std::uint64_t bytesReceived(int fd);
};

}  // namespace server
