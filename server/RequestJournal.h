#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "server/Database.h"

namespace server {

// The API requests the server accepted, as it understood them: path, decoded parameters and
// what became of them. Bounded: each entry's parameters are cut to a fixed size (the entry then
// holds the start of their text and says so), and only the latest entries are kept.
class RequestJournal {
  public:
    static constexpr std::size_t kLargestParameters = 8 * 1024;  // bytes of JSON text
    static constexpr std::int64_t kEntriesKept = 1000;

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
