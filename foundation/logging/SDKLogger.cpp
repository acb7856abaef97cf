#include "foundation/logging/SDKLogger.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "foundation/ConfigFormat.h"
#include "platform/runtime/MainLoop.h"

namespace sdk {

SDKLogger& SDKLogger::shared() {
    static SDKLogger logger;
    return logger;
}

SDKLogger::SDKLogger() : destinations_(std::make_shared<const DestinationList>()) {}

std::shared_ptr<const SDKLogger::DestinationList> SDKLogger::snapshot() const {
    std::lock_guard lock(mutex_);
    return destinations_;
}

void SDKLogger::log(LogLevel level, const char* file, const char* function, unsigned line,
                    const nlohmann::json& context, LogFormat format,
                    std::initializer_list<FormatArgument> arguments) {
    if (!format.text) {
        return;
    }
    logMessage(level, file, function, line, context, ConfigFormat::format(*format.text, arguments));
}

void SDKLogger::logMessage(LogLevel level, const char* file, const char* function, unsigned line,
                           const nlohmann::json& context, std::string message) {
    const auto destinations = shared().snapshot();
    std::shared_ptr<LogRecord> record;
    for (const auto& destination : *destinations) {
        if (!destination->shouldLog(level)) {
            continue;
        }
        if (!record) {
            record = std::make_shared<LogRecord>(
                LogRecord{level, std::move(message), currentThreadName(), file ? file : "",
                          shortFunctionName(function ? function : ""), line, context,
                          std::chrono::system_clock::now()});
        }
        destination->submit(record);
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
    const auto paren = function.find('(');
    std::string name(paren == std::string_view::npos ? function : function.substr(0, paren));
    name += "()";
    return name;
}

}  // namespace sdk
