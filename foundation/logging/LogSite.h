#pragma once

namespace sdk {

// Where a log call stands in the calling code: its source file, function and line. As a default
// argument, `LogSite where = LogSite::here()` takes the place of the call to the function that
// declares it, the way SDK_LOG takes __FILE__, __func__ and __LINE__. The compiler built-ins do
// this on every compiler we build with, where std::source_location is not always there.
struct LogSite {
    const char* file = "";
    const char* function = "";
    unsigned line = 0;

    static constexpr LogSite here(const char* file = __builtin_FILE(),
                                  const char* function = __builtin_FUNCTION(),
                                  unsigned line = __builtin_LINE()) {
        return LogSite{file, function, line};
    }
};

}  // namespace sdk
