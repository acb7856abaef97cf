#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "server/ProtocolConfig.h"

namespace server {

// Answers of the API in the envelope the client sorts by its status value.
class Replies {
  public:
    explicit Replies(const ProtocolConfig& config);
    nlohmann::json success(nlohmann::json body = nlohmann::json::object()) const;
    nlohmann::json error(const std::string& message) const;
    nlohmann::json tokenExpired() const;
    nlohmann::json redirect(const std::string& url) const;
    nlohmann::json withStatus(const std::string& status) const;
    const std::string& statusKey() const { return statusKey_; }
    const std::string& alertKey() const { return alertKey_; }

  private:
    std::string statusKey_;
    std::string success_;
    std::string error_;
    std::string tokenExpired_;
    std::string redirect_;
    std::string messageKey_;
    std::string urlKey_;
    std::string alertKey_;
};

}  // namespace server
