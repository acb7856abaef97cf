#pragma once

#include <string>

#include "server/Database.h"

namespace server {

// Values that make this server instance itself, created once per database file and kept across
// a state reset: the signing salt handed out at init.
class ServerSecrets {
  public:
    explicit ServerSecrets(Database& database);
    const std::string& signingSalt() const { return signingSalt_; }

  private:
    std::string valueOrCreate(const std::string& name, std::size_t byteCount);
    Database& database_;
    std::string signingSalt_;
};

}  // namespace server
