#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sdk {

// What one send of a request gave back: the client library's result code (0 when the exchange
// completed), its error text, and the final response's status and body.
struct HTTPExchange {
    int resultCode = 0;
    std::string errorText;
    long status = 0;
    std::vector<std::uint8_t> body;
};

}  // namespace sdk
