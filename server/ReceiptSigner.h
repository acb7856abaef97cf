#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace server {

// Receipts this server issues and later accepts: Base64 of a JSON object holding the claims
// ("payload") and an HMAC-SHA256 of their compact JSON form ("signature", hex).
class ReceiptSigner {
  public:
    explicit ReceiptSigner(std::string key);
    std::string mint(const nlohmann::json& claims) const;
    // The claims of a receipt this server signed; nothing for anything else.
    std::optional<nlohmann::json> verify(const std::string& receipt) const;

  private:
    std::string signature(const std::string& payload) const;
    std::string key_;
};

}  // namespace server
