#include "foundation/logging/SDKLogger.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/runtime/MainLoop.h"
#include "platform/runtime/SecureRandom.h"

namespace sdk {

SDKLogger& SDKLogger::shared() {
    static SDKLogger logger;
    return logger;
}

SDKLogger::SDKLogger() : destinations_(std::make_shared<const DestinationList>()) {
    // The file destination draws a key for each line it still writes while this logger is
    // destroyed at exit; the generator's own clean-up at exit must come after that.
    platform::prepareSecureRandom();
}

std::shared_ptr<const SDKLogger::DestinationList> SDKLogger::snapshot() const {
    std::lock_guard lock(mutex_);
    return destinations_;
}

std::shared_ptr<const SDKLogger::DestinationList> SDKLogger::snapshotTaking(LogLevel level) const {
    // Checked under the lock, so a level nobody takes (the usual trace line) costs one lock and
    // no copy of the set.
    std::lock_guard lock(mutex_);
    for (const auto& destination : *destinations_) {
        if (destination->shouldLog(level)) {
            return destinations_;
        }
    }
    return nullptr;
}

void SDKLogger::logMessage(LogLevel level, const char* file, const char* function, unsigned line,
                           const nlohmann::json& context, std::string message) {
    if (const auto destinations = shared().snapshotTaking(level)) {
        dispatch(*destinations, makeRecord(level, std::move(message)), file, function, line,
                 context);
    }
}

void SDKLogger::dispatch(const DestinationList& destinations, std::shared_ptr<LogRecord> record,
                         const char* file, const char* function, unsigned line,
                         const nlohmann::json& context) {
    record->thread = currentThreadName();
    record->file = file ? file : "";
    record->function = function ? function : "";
    record->line = line;
    if (!context.is_null()) {  // a record's context starts out null
        record->context = context;
    }
    record->time = std::chrono::system_clock::now();
    const std::shared_ptr<const LogRecord> shared = std::move(record);
    for (const auto& destination : destinations) {
        if (destination->shouldLog(shared->level)) {
            destination->submit(shared);
        }
    }
}

bool SDKLogger::addDestination(std::shared_ptr<LogDestination> destination) {
    if (!destination) {
        return false;
    }
    std::lock_guard lock(mutex_);
    if (std::find(destinations_->begin(), destinations_->end(), destination) !=
        destinations_->end()) {
        return false;
    }
    auto next = std::make_shared<DestinationList>(*destinations_);
    next->push_back(std::move(destination));
    destinations_ = std::move(next);
    return true;
}

bool SDKLogger::removeDestination(const std::shared_ptr<LogDestination>& destination) {
    // The old list goes after the lock: a destination it frees waits for its queue.
    std::shared_ptr<const DestinationList> old;
    std::lock_guard lock(mutex_);
    old = destinations_;
    auto next = std::make_shared<DestinationList>(*destinations_);
    const auto kept = std::remove(next->begin(), next->end(), destination);
    if (kept == next->end()) {
        return false;
    }
    next->erase(kept, next->end());
    destinations_ = std::move(next);
    return true;
}

void SDKLogger::removeAllDestinations() {
    std::shared_ptr<const DestinationList> old;
    std::lock_guard lock(mutex_);
    old = std::exchange(destinations_, std::make_shared<const DestinationList>());
}

std::size_t SDKLogger::destinationCount() const {
    return snapshot()->size();
}

void SDKLogger::drainAll() const {
    for (const auto& destination : *snapshot()) {
        destination->drain();
    }
}

std::string SDKLogger::currentThreadName() {
    if (platform::MainLoop::shared().isMainThread()) {
        return {};
    }
    // Threads are named once, at start, if at all; asking the system once per thread is enough.
    thread_local const std::string name = [] {
        char buffer[64] = {};
        return pthread_getname_np(pthread_self(), buffer, sizeof buffer) == 0 ? std::string(buffer)
                                                                              : std::string();
    }();
    return name;
}

std::string SDKLogger::shortFunctionName(std::string_view function) {
    std::string name;
    appendShortFunctionName(function, name);
    return name;
}

void SDKLogger::appendShortFunctionName(std::string_view function, std::string& out) {
    out += function.substr(0, function.find('('));
    out += "()";
}

}  // namespace sdk
