#pragma once

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/logging/LogLevel.h"

namespace sdk {

// One logged message as the logger hands it to its destinations.
struct LogRecord {
    LogLevel level = 0;
    std::string message;
    std::string thread;    // empty on the main thread
    std::string file;      // source file path
    std::string function;  // short form: "name()"
    unsigned line = 0;
    nlohmann::json context;  // passed along; no line shows it
    // Taken when the call was made, so a line's time stamp does not depend on how long its
    // destination's queue was.
    std::chrono::system_clock::time_point time;
};

}  // namespace sdk
