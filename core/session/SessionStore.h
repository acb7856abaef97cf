#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/session/AccountSecrets.h"
#include "core/session/UserAccount.h"

namespace platform {
class Keychain;
class UserDefaults;
}  // namespace platform

namespace sdk {

// Keeps the logged-in user in memory and stored, the list of saved accounts the saved-accounts
// screen offers, and the three-entry login payload the game receives. Stored users never carry
// the new-user flag. The user defaults hold each stored user without its secrets (token,
// password digest, partner tokens), which live in keychain items: "current" for the logged-in
// user, "saved.<user id>" for each saved account. Once the user is read, saved or cleared,
// memory is what counts: when the defaults cannot be written, the session lasts for the run
// (the first failed write is logged with the file's path). Main thread.
class SessionStore {
  public:
    // On the app's standard user defaults and keychain.
    static SessionStore& shared();

    // Moves the secrets an older version kept in the user defaults into the keychain, once.
    SessionStore(platform::UserDefaults& defaults, const platform::Keychain& keychain);
    SessionStore(const SessionStore&) = delete;
    SessionStore& operator=(const SessionStore&) = delete;

    // Who the current user is, without the rest of the account: what a tracked event reports.
    struct UserIdentity {
        std::optional<std::string> userId;
        bool isNewUser = false;
    };

    // The in-memory user, else the stored one (then kept in memory), else nothing.
    std::optional<UserAccount> currentUser();
    // The same user's identity; copies none of the account's other fields.
    std::optional<UserIdentity> currentUserIdentity();
    void saveCurrentUser(const UserAccount& user);
    void clearCurrentUser();
    // The current user's id, name and token under the configured keys (entries without a value
    // left out); nothing without a user.
    std::optional<nlohmann::json> loginCallbackPayload() const;

    // Replaces the saved account with the same user id, or appends the user; refuses a user
    // with an empty id.
    bool upsertSavedAccount(const UserAccount& user);
    // Answers whether a saved account with the user's id was removed.
    bool removeSavedAccount(const UserAccount& user);
    bool removeSavedAccountWithName(std::string_view name);
    // In the order in which they were first saved; entries that do not map are skipped.
    std::vector<UserAccount> savedAccounts() const;
    std::optional<UserAccount> savedAccountWithName(std::string_view name) const;
    std::optional<UserAccount> savedAccountWithLoginType(long loginType) const;

  private:
    // currentUser() without the copy.
    const std::optional<UserAccount>& knownCurrentUser();
    std::optional<UserAccount> storedCurrentUser() const;
    nlohmann::json savedList() const;
    bool writeSavedList(const nlohmann::json& list);
    void moveSecretsToKeychain();
    // Logs the first failed write of the store.
    void noteWrite(bool written);

    platform::UserDefaults& defaults_;
    AccountSecrets secrets_;
    std::optional<UserAccount> current_;
    // current_ is the truth (also when empty) rather than the defaults.
    bool currentKnown_ = false;
    bool writeFailureLogged_ = false;
};

}  // namespace sdk
