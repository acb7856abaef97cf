#pragma once

#include <httplib.h>

namespace server {

// Ends the connection a request arrived on without an answer, as a failing network would.
// The HTTP library does not hand out the socket, so it is found by its two addresses.
class ConnectionDropper {
  public:
    static bool drop(const httplib::Request& request);
};

}  // namespace server
