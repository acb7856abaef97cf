#include "core/session/AccountSecrets.h"

#include <array>
#include <string>
#include <utility>
#include <variant>

#include "foundation/config/SDKConfig.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/keychain/Keychain.h"
#include "platform/runtime/BoundedJson.h"

namespace sdk {
namespace {

// Items of this service hold one JSON object: field name -> text.
constexpr std::string_view kService = "session";

struct SecretField {
    const char* name;
    std::optional<std::string> UserAccount::*member;
};

constexpr std::array<SecretField, 7> kSecretFields{{
    {"password", &UserAccount::password},
    {"token", &UserAccount::token},
    {"thirdPartyToken", &UserAccount::thirdPartyToken},
    {"thirdPartyAuthToken", &UserAccount::thirdPartyAuthToken},
    {"thirdPartyNonce", &UserAccount::thirdPartyNonce},
    {"vkToken", &UserAccount::vkToken},
    {"spareToken", &UserAccount::spareToken},
}};

}  // namespace

AccountSecrets::AccountSecrets(const platform::Keychain& keychain) : keychain_(keychain) {}

UserAccount AccountSecrets::withoutSecrets(UserAccount user) {
    for (const SecretField& field : kSecretFields) {
        (user.*field.member).reset();
    }
    return user;
}

bool AccountSecrets::hasSecrets(const UserAccount& user) {
    for (const SecretField& field : kSecretFields) {
        if (user.*field.member) {
            return true;
        }
    }
    return false;
}

std::optional<platform::Error> AccountSecrets::store(std::string_view item,
                                                     const UserAccount& user) const {
    if (!hasSecrets(user)) {
        return remove(item);
    }
    nlohmann::json secrets = nlohmann::json::object();
    for (const SecretField& field : kSecretFields) {
        if (const auto& value = user.*field.member) {
            secrets[field.name] = *value;
        }
    }
    return keychain_.set(kService, item, platform::BoundedJson::text(secrets));
}

UserAccount AccountSecrets::restore(std::string_view item, UserAccount user) const {
    const std::optional<std::string> text = keychain_.get(kService, item);
    if (!text) {
        return user;
    }
    const auto parsed = platform::BoundedJson::parse(*text);
    const auto* secrets = std::get_if<nlohmann::json>(&parsed);
    if (secrets == nullptr || !secrets->is_object()) {
        SDK_LOG(LogLevels::kError, SDKConfig::shared().strings().sessionSecretsUnreadableLogText,
                std::string(item));
        return user;
    }
    for (const SecretField& field : kSecretFields) {
        const auto found = secrets->find(field.name);
        if (found != secrets->end() && found->is_string()) {
            user.*field.member = found->get<std::string>();
        }
    }
    return user;
}

std::optional<platform::Error> AccountSecrets::remove(std::string_view item) const {
    return keychain_.remove(kService, item);
}

}  // namespace sdk
