#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/config/FormatArgument.h"
#include "foundation/logging/LogDestination.h"
#include "foundation/logging/LogLevel.h"
#include "foundation/logging/LogRecord.h"
#include "foundation/logging/RecyclingAllocator.h"

namespace sdk {

// A log format: a text of the code or of the configuration, or none (an absent entry), which
// logs nothing.
struct LogFormat {
    LogFormat(const char* text)
        : text(text ? std::optional<std::string_view>(text) : std::nullopt) {}
    LogFormat(std::string_view text) : text(text) {}
    LogFormat(const std::string& text) : text(text) {}
    LogFormat(const std::optional<std::string>& entry)
        : text(entry ? std::optional<std::string_view>(*entry) : std::nullopt) {}

    std::optional<std::string_view> text;
};

// The one logger of the process. A call builds its message on the caller's thread and hands it
// to every destination whose minimum it reaches; formatting and writing happen on each
// destination's queue.
//
// The set of destinations may change on one thread while others log: it is kept behind a lock
// and each call walks a snapshot of it.
class SDKLogger {
  public:
    static SDKLogger& shared();

    // The format is filled by the configuration's placeholders (%@, %d, %ld, ...) with the
    // arguments, on the destinations' queues; nothing is gathered when no destination takes the
    // level.
    template <class... Arguments>
    static void log(LogLevel level, const char* file, const char* function, unsigned line,
                    const nlohmann::json& context, LogFormat format, Arguments&&... arguments) {
        if (!format.text) {
            return;
        }
        const auto destinations = shared().snapshotTaking(level);
        if (!destinations) {
            return;
        }
        auto record = makeRecord(level, *format.text, sizeof...(Arguments));
        (record->addArgument(std::forward<Arguments>(arguments)), ...);
        dispatch(*destinations, std::move(record), file, function, line, context);
    }
    // The same with the message already built.
    static void logMessage(LogLevel level, const char* file, const char* function, unsigned line,
                           const nlohmann::json& context, std::string message);

    // Adds the destination unless the set holds it already (then answers false).
    bool addDestination(std::shared_ptr<LogDestination> destination);
    // Answers whether the destination was in the set.
    bool removeDestination(const std::shared_ptr<LogDestination>& destination);
    void removeAllDestinations();
    std::size_t destinationCount() const;
    // Waits until every destination has written what it was given so far.
    void drainAll() const;

    // Empty on the main thread, else the thread's name.
    static std::string currentThreadName();
    // "name(args)" gives "name()"; a text without "(" gets "()" appended.
    static std::string shortFunctionName(std::string_view function);
    // The same appended to `out`.
    static void appendShortFunctionName(std::string_view function, std::string& out);

  private:
    using DestinationList = std::vector<std::shared_ptr<LogDestination>>;

    SDKLogger();
    // Records are made on the logging thread and freed on the destinations' queues: their
    // memory is recycled between the two rather than going through the heap each time.
    template <class... Arguments>
    static std::shared_ptr<LogRecord> makeRecord(Arguments&&... arguments) {
        return std::allocate_shared<LogRecord>(RecyclingAllocator<LogRecord>(),
                                               std::forward<Arguments>(arguments)...);
    }
    std::shared_ptr<const DestinationList> snapshot() const;
    // The current set when one of its destinations takes the level, else nothing.
    std::shared_ptr<const DestinationList> snapshotTaking(LogLevel level) const;
    // Fills in where the record comes from and hands it to each destination that takes it.
    static void dispatch(const DestinationList& destinations, std::shared_ptr<LogRecord> record,
                         const char* file, const char* function, unsigned line,
                         const nlohmann::json& context);

    mutable std::mutex mutex_;
    std::shared_ptr<const DestinationList> destinations_;
};

}  // namespace sdk

// Logs with the calling source file, function and line: SDK_LOG(LogLevels::kInfo, format, args...).
#define SDK_LOG(level, format, ...)                                       \
    ::sdk::SDKLogger::log((level), __FILE__, __func__, __LINE__, nullptr, \
                          (format)__VA_OPT__(, ) __VA_ARGS__)
