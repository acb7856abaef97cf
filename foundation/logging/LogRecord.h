#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <memory_resource>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/config/FormatArgument.h"
#include "foundation/logging/LogLevel.h"

namespace sdk {

// One logged message as the logger hands it to its destinations. The caller only gathers the
// format and its arguments; the message is built once, on the queue of the first destination
// that needs it.
class LogRecord {
  public:
    // A message already built.
    LogRecord(LogLevel level, std::string message);
    // A message to build from the format and the arguments added next (`argumentCount` of them,
    // so that their room is taken at once).
    LogRecord(LogLevel level, std::string_view format, std::size_t argumentCount);
    template <class Argument>
    void addArgument(Argument&& argument) {
        arguments_.emplace_back(std::forward<Argument>(argument));
    }
    LogRecord(const LogRecord&) = delete;
    LogRecord& operator=(const LogRecord&) = delete;

    const std::string& message() const;
    // The message appended to `out`, built there without being kept: for a destination that
    // copies it into a buffer of its own, with no lock and no string of its own per record.
    void appendMessage(std::string& out) const;

    LogLevel level = 0;
    std::string thread;         // empty on the main thread
    const char* file = "";      // source file path, a literal of the calling code
    const char* function = "";  // as the calling code names it (see SDKLogger::shortFunctionName)
    unsigned line = 0;
    nlohmann::json context;  // passed along; no line shows it
    // Taken when the call was made, so a line's time stamp does not depend on how long its
    // destination's queue was.
    std::chrono::system_clock::time_point time;

  private:
    // The format and the arguments live in the record's own memory while they fit, so that a
    // record costs one allocation rather than three, and the destination's thread that lets go
    // of it frees one block.
    std::array<std::byte, 320> storage_;
    std::pmr::monotonic_buffer_resource memory_{storage_.data(), storage_.size()};
    std::pmr::string format_{std::pmr::polymorphic_allocator<char>(&memory_)};
    std::pmr::vector<FormatArgument> arguments_{
        std::pmr::polymorphic_allocator<FormatArgument>(&memory_)};
    // A plain lock rather than a once-flag: the once-flag wakes waiters through the kernel on
    // every record, which costs more than building the message.
    mutable std::mutex building_;
    bool hasFormat_ = false;  // fixed at construction, so appendMessage needs no lock
    mutable bool built_ = true;
    mutable std::string message_;
};

}  // namespace sdk
