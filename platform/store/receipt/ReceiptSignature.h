#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::store {

// The signed form of the store's receipts, shared by the store that issues them and the server
// that checks them. The signed document is the compact JSON object
//   {"payload": <object>, "signature": <lower-case hex HMAC-SHA256 of the payload's compact JSON>}
// and is what the receipt file holds; the receipt as sent is the Base64 of those bytes
// (standard alphabet, padded, one line). The key is the secret both sides are configured with;
// an empty key signs and accepts nothing.
class ReceiptSignature {
  public:
    // Receipts (Base64) and documents longer than these are refused unread.
    static constexpr std::size_t maxReceiptLength = 4 * 1024 * 1024;
    static constexpr std::size_t maxDocumentLength = maxReceiptLength / 4 * 3;

    explicit ReceiptSignature(std::string key);

    // The signed document for an object payload; nothing for another payload or without a key.
    std::optional<std::string> signDocument(const nlohmann::json& payload) const;
    // The receipt as sent: the Base64 of the signed document.
    std::optional<std::string> sign(const nlohmann::json& payload) const;

    // The payload of a document or receipt signed with this key; nothing for anything else
    // (not the form above, not Base64, too long, or signed with another key).
    std::optional<nlohmann::json> verifyDocument(std::string_view document) const;
    std::optional<nlohmann::json> verify(std::string_view receipt) const;

  private:
    std::optional<std::string> signature(const std::string& payload) const;

    std::string key_;
};

}  // namespace platform::store
