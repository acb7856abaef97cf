#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "server/Database.h"

namespace server {

// Every API request as the server understood it: path, decoded parameters (null when the body
// could not be decoded) and what became of it.
class RequestJournal {
  public:
    explicit RequestJournal(Database& database);
    void add(const std::string& path, const nlohmann::json& params, const std::string& outcome,
             std::int64_t now);
    // Oldest first; an empty path means every path.
    nlohmann::json entries(const std::string& path);
    void clear();

  private:
    Database& database_;
};

}  // namespace server
