#include "server/ReceiptSigner.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>
#include <vector>

#include "foundation/encoding/Base64.h"
#include "foundation/encoding/Hex.h"
#include "platform/runtime/BoundedJson.h"

namespace server {

ReceiptSigner::ReceiptSigner(std::string key) : key_(std::move(key)) {}

std::string ReceiptSigner::signature(const std::string& payload) const {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()),
              reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), mac,
              &length)) {
        throw std::runtime_error("HMAC-SHA256 is not available");
    }
    return sdk::Hex::encoded(std::span<const std::uint8_t>(mac, length));
}

std::string ReceiptSigner::mint(const nlohmann::json& claims) const {
    const std::string payload = platform::BoundedJson::text(claims);
    const std::string document = platform::BoundedJson::text(
        nlohmann::json{{"payload", claims}, {"signature", signature(payload)}});
    return sdk::Base64::encoded(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(document.data()), document.size()));
}

std::optional<nlohmann::json> ReceiptSigner::verify(const std::string& receipt) const {
    auto bytes = sdk::Base64::decoded(receipt);
    if (!bytes) {
        return std::nullopt;
    }
    auto parsed = platform::BoundedJson::parse(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!std::holds_alternative<nlohmann::json>(parsed)) {
        return std::nullopt;
    }
    auto& document = std::get<nlohmann::json>(parsed);
    if (!document.is_object() || !document.contains("payload") ||
        !document["payload"].is_object() || !document.contains("signature") ||
        !document["signature"].is_string()) {
        return std::nullopt;
    }
    const std::string expected = signature(platform::BoundedJson::text(document["payload"]));
    const std::string given = document["signature"].get<std::string>();
    if (given.size() != expected.size() ||
        CRYPTO_memcmp(given.data(), expected.data(), given.size()) != 0) {
        return std::nullopt;
    }
    return document["payload"];
}

}  // namespace server
