#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "server/Fault.h"

namespace server {

// Faults waiting for the next requests of each path, first queued first used.
class FaultQueue {
  public:
    void add(const std::string& path, const Fault& fault, int count);
    std::optional<Fault> take(const std::string& path);
    nlohmann::json pending() const;
    void clear();

  private:
    mutable std::mutex mutex_;
    std::map<std::string, std::deque<Fault>> faults_;
};

}  // namespace server
