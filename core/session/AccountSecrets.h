#pragma once

#include <optional>
#include <string_view>

#include "core/session/UserAccount.h"
#include "platform/runtime/Error.h"

namespace platform {
class Keychain;
}

namespace sdk {

// The secret fields of a UserAccount (the session token, the password digest, which logs in as
// the password does, and the partner tokens) kept apart from the user defaults: one owner-only
// keychain item per stored account, named by the caller.
class AccountSecrets {
  public:
    explicit AccountSecrets(const platform::Keychain& keychain);

    static UserAccount withoutSecrets(UserAccount user);
    static bool hasSecrets(const UserAccount& user);

    // Writes the user's secret fields to the item; a user without any removes it.
    std::optional<platform::Error> store(std::string_view item, const UserAccount& user) const;
    // The user with the item's secret fields filled in; a missing or unreadable item adds none.
    UserAccount restore(std::string_view item, UserAccount user) const;
    std::optional<platform::Error> remove(std::string_view item) const;

  private:
    const platform::Keychain& keychain_;
};

}  // namespace sdk
