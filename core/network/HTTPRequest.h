#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

// A prepared request: everything the transport sends, byte for byte.
struct HTTPRequest {
    std::string url;
    std::string method;
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<std::uint8_t> body;
};

}  // namespace sdk
