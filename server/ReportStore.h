#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/Database.h"

namespace server {

// What the game and the SDK report: devices seen at init, role reports, typed reports and
// attribution values.
class ReportStore {
  public:
    explicit ReportStore(Database& database);
    void rememberDevice(const std::string& deviceId, const nlohmann::json& info, std::int64_t now);
    void addRoleReport(std::int64_t userId, const nlohmann::json& role, std::int64_t now);
    void addReport(std::optional<std::int64_t> userId, const std::string& type,
                   const std::string& value, std::int64_t now);
    // Values reported under the type by the account, newest first.
    std::vector<std::string> reportValues(std::int64_t userId, const std::string& type);
    void addAttribution(const std::string& deviceId, std::optional<std::int64_t> userId,
                        const std::string& value, std::int64_t now);
    void clear();

  private:
    Database& database_;
};

}  // namespace server
