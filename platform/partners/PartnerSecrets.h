#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform::partners {

// What partner clients log and keep never shows a credential: values under keys that name a
// token, nonce, secret, password or key are masked, at any depth, and so are such parameters
// of addresses.
class PartnerSecrets {
  public:
    // True for key names such as "token", "auth_token", "nonce", "client_secret", "sdk_key".
    static bool isSecretKey(std::string_view key);
    // The first four characters of a long text and "***"; only "***" for a short one.
    static std::string maskedText(std::string_view text);
    // Deeper levels are not copied: they read "(nested too deeply)".
    static constexpr int kMaxDepth = 32;

    // The text with the values of secret-named parameters of an address or form masked
    // ("...?access_token=abcd***&state=1").
    static std::string maskedParameters(std::string_view text);
    // A copy with every secret value masked (non-text secrets become "***"), and secret
    // parameters masked inside every other text.
    static nlohmann::json masked(const nlohmann::json& value);

  private:
    static nlohmann::json maskedAt(const nlohmann::json& value, int depth);
};

}  // namespace platform::partners
