#pragma once

#include <string>

namespace platform {

// The error value every asynchronous failure carries: a domain, a numeric
// code and a human-readable message.
struct Error {
    std::string domain;
    long code = 0;
    std::string message;

    friend bool operator==(const Error&, const Error&) = default;
};

}  // namespace platform
