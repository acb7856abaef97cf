#pragma once

#include <string>

namespace sdk {

// Writes one log line to stderr until the SDK logger takes over this role. Levels are the
// logger's: 1 for failures up to 31 and beyond for traces.
void logStandIn(int level, const char* file, const char* function, int line, std::string message);

}  // namespace sdk
