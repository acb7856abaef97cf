#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::store {

// The signed form of the store's receipts, shared by the store that issues them and the server
// that checks them: Base64 (standard alphabet, padded, one line) of the compact JSON object
// {"payload": <object>, "signature": <lower-case hex HMAC-SHA256 of the payload's compact JSON>}.
// The key is the secret both sides are configured with; an empty key signs and accepts nothing.
class ReceiptSignature {
  public:
    // Receipts longer than this are refused unread.
    static constexpr std::size_t maxReceiptLength = 4 * 1024 * 1024;

    explicit ReceiptSignature(std::string key);

    // The receipt for an object payload; nothing for another payload or without a key.
    std::optional<std::string> sign(const nlohmann::json& payload) const;
    // The payload of a receipt signed with this key; nothing for anything else (not Base64,
    // not the JSON above, too long, or signed with another key).
    std::optional<nlohmann::json> verify(std::string_view receipt) const;

  private:
    std::optional<std::string> signature(const std::string& payload) const;

    std::string key_;
};

}  // namespace platform::store
