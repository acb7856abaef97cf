#pragma once

#include <httplib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace server {

// Ends connections from under the HTTP library, as a failing network would. The library does
// not hand out its sockets, so they are found among the process's descriptors by their two
// addresses.
class ConnectionDropper {
  public:
    struct Connection {
        int fd = -1;
        std::string peerAddress;
        int peerPort = 0;
        std::uint64_t bytesReceived = 0;  // from the peer, over the connection's life
    };

    // The connections accepted on the local port.
    static std::vector<Connection> accepted(int localPort);
    // Shuts the connection down when the descriptor still belongs to it; the library still owns
    // the descriptor and closes it.
    static bool drop(const Connection& connection);
    // The connection the request arrived on.
    static bool drop(const httplib::Request& request);
};

}  // namespace server
