#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/config/ConfigFormat.h"
#include "foundation/logging/DateFormatter.h"
#include "foundation/logging/LogLevel.h"
#include "foundation/logging/LogRecord.h"
#include "foundation/logging/LogTexts.h"
#include "platform/runtime/SerialQueue.h"

namespace sdk {

// Where log lines go. Each destination formats and writes on its own serial queue, so the lines
// it takes keep the order in which they were logged.
//
// Work on the queue refers to the destination without owning it. Every destination is built by
// make(), whose owner drains the queue before the destination is destroyed, so no queued line
// outlives the members a subclass's send() uses.
class LogDestination {
  protected:
    // Only make() creates one, so no destination is built another way.
    class ConstructionKey {
        friend class LogDestination;
        ConstructionKey() = default;
    };

  public:
    template <class Destination, class... Args>
    static std::shared_ptr<Destination> make(Args&&... arguments) {
        return std::shared_ptr<Destination>(
            new Destination(ConstructionKey{}, std::forward<Args>(arguments)...),
            [](Destination* destination) {
                destination->drain();
                delete destination;
            });
    }

    LogDestination(ConstructionKey key, std::shared_ptr<const LogTexts> texts);
    virtual ~LogDestination();
    LogDestination(const LogDestination&) = delete;
    LogDestination& operator=(const LogDestination&) = delete;

    // Asynchronous (the default): the caller only queues the line. Otherwise the caller waits
    // until the destination has written it.
    bool asynchronous() const { return asynchronous_.load(std::memory_order_relaxed); }
    void setAsynchronous(bool value) { asynchronous_.store(value, std::memory_order_relaxed); }
    LogLevel minimumLevel() const { return minimumLevel_.load(std::memory_order_relaxed); }
    void setMinimumLevel(LogLevel value) { minimumLevel_.store(value, std::memory_order_relaxed); }

    const std::string& nameForLevel(LogLevel level) const { return texts_->levelName(level); }
    const std::string& markerForLevel(LogLevel level) const { return texts_->levelMarker(level); }
    bool shouldLog(LogLevel level) const { return level >= minimumLevel(); }

    // Runs on the queue: builds the line of the record, writes it where the destination keeps
    // its lines, and answers it. The base form only builds the line.
    virtual std::string send(const LogRecord& record);

    // Called by the logger from the logging thread: hands the record to send() on the queue.
    void submit(std::shared_ptr<const LogRecord> record);
    // Runs other work of the destination on its queue, after the lines queued before it.
    void perform(platform::Task work);
    // Waits until everything queued so far has been written.
    void drain();

    const std::string& queueName() const { return queue_->name(); }
    static std::string formattedDate(std::string_view format, DateFormatter::TimePoint date,
                                     DateFormatter::Zone zone = DateFormatter::Zone::local);

  protected:
    // The line format filled with marker, time stamp, function, line number and message.
    std::string line(const LogRecord& record) const;
    // The same appended to `out`.
    void appendLine(const LogRecord& record, std::string& out) const;
    // On the queue, for each record taken. The base form is send(); a destination that keeps
    // its own buffer for lines overrides it to build each line there without answering it.
    virtual void deliver(const LogRecord& record) { send(record); }
    const std::string& timeStamp(const LogRecord& record) const;
    // On the queue, when no line is left waiting.
    virtual void queueBecameIdle() {}
    const LogTexts& texts() const { return *texts_; }

  private:
    void sendPending();

    std::shared_ptr<const LogTexts> texts_;
    DateFormatter lineDates_;
    ConfigFormat::Compiled lineFormat_;
    std::atomic<bool> asynchronous_{true};
    std::atomic<LogLevel> minimumLevel_{LogLevels::kInfo};
    // Records wait here until the queue takes them all at once, so a burst of lines wakes the
    // queue once rather than once a line.
    std::mutex pendingMutex_;
    std::vector<std::shared_ptr<const LogRecord>> pending_;
    bool takeScheduled_ = false;
    // Queue only: the last time stamp made, reused by lines of the same millisecond, and the
    // calendar fields of its second, reused by lines of the same second.
    mutable std::chrono::system_clock::time_point stampTime_{};
    mutable std::string stamp_;
    mutable DateFormatter::RecentSecond stampSecond_;
    // Queue only: the parts of the line being built, kept so that their capacity serves the
    // next line.
    mutable std::string function_;
    mutable std::string message_;
    // Last, so that the worker is joined before the members above go away.
    std::unique_ptr<platform::SerialQueue> queue_;
};

}  // namespace sdk
