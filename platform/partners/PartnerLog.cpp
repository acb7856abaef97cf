/*
 * Joins partner name and text into one line before taking the lock, then hands it to the sink or
 * to standard error.
 */
#include "platform/partners/PartnerLog.h"

#include <iostream>
#include <mutex>
#include <string>

namespace platform::partners {
namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

PartnerLog::Sink& currentSink() {
    static PartnerLog::Sink sink;
    return sink;
}

}  // namespace

void PartnerLog::line(std::string_view partner, std::string_view text) {
    std::string whole = "partner ";
    whole += partner;
    whole += ": ";
    whole += text;
    // Held while the sink runs, so a sink must not call line() or setSink() itself: the mutex is
    // not recursive.
    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        currentSink()(whole);
    } else {
        std::cerr << whole << '\n';
    }
}

void PartnerLog::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    currentSink() = std::move(sink);
}

}  // namespace platform::partners
