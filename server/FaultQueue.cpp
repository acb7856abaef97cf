#include "server/FaultQueue.h"

namespace server {

void FaultQueue::add(const std::string& path, const Fault& fault, int count) {
    std::lock_guard lock(mutex_);
    auto& queue = faults_[path];
    for (int i = 0; i < count; ++i) {
        queue.push_back(fault);
    }
}

std::optional<Fault> FaultQueue::take(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto found = faults_.find(path);
    if (found == faults_.end() || found->second.empty()) {
        return std::nullopt;
    }
    Fault fault = found->second.front();
    found->second.pop_front();
    if (found->second.empty()) {
        faults_.erase(found);
    }
    return fault;
}

nlohmann::json FaultQueue::pending() const {
    std::lock_guard lock(mutex_);
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [path, queue] : faults_) {
        for (const auto& fault : queue) {
            json[path].push_back(fault.toJson());
        }
    }
    return json;
}

void FaultQueue::clear() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

}  // namespace server
