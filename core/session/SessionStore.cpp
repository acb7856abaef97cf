/*
 * Keeps accounts in two halves, a JSON form without secrets in the user defaults and the secret
 * fields in the keychain, and joins them again on reading. The current user also has a copy in
 * memory, guarded by currentKnown_, while the saved list is read from the defaults at each call.
 * Construction first moves secrets still found in the defaults. Saving an account writes its
 * keychain item before its list entry, and removing one goes the other way round, so a failure at
 * the first step leaves the list as it was.
 */
#include "core/session/SessionStore.h"

#include <string>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/logging/SDKLogger.h"
#include "platform/keychain/Keychain.h"
#include "platform/runtime/UserDefaults.h"

namespace sdk {
namespace {

constexpr std::string_view kCurrentItem = "current";

const CoreStringTable& strings() {
    return SDKConfig::shared().strings();
}

std::string currentKey() {
    return entryText(strings().currentUserDefaultsKey);
}

// The prefix keeps saved accounts apart from the current user's item: a user id of "current" gives
// "saved.current", not "current".
std::string savedItem(const std::string& userId) {
    std::string item = "saved.";
    item += userId;
    return item;
}

// The user's dictionary as the user defaults keep it: without the new-user entry and without
// the secrets.
nlohmann::json storedForm(const UserAccount& user) {
    // The secrets are stripped from a copy, so the caller's user keeps its token. Everything this
    // class writes as a user to the defaults must pass through here.
    nlohmann::json stored = toJson(AccountSecrets::withoutSecrets(user));
    stored.erase(entryText(strings().isNewUserKey));
    return stored;
}

bool hasId(const std::optional<std::string>& id) {
    return id && !id->empty();
}

void logKeychainFailure(const platform::Error& error) {
    SDK_LOG(LogLevels::kError, SDKConfig::shared().strings().sessionSecretsNotKeptLogText,
            error.message);
}

}  // namespace

SessionStore& SessionStore::shared() {
    static SessionStore store(platform::UserDefaults::standard(), platform::Keychain::shared());
    return store;
}

// Both arguments are held by reference and must outlive the store. The move runs in the body
// because it needs defaults_ and secrets_ already set.
SessionStore::SessionStore(platform::UserDefaults& defaults, const platform::Keychain& keychain)
    : defaults_(defaults), secrets_(keychain) {
    moveSecretsToKeychain();
}

// Every secret reaches the keychain before the user defaults lose it: a crash part way leaves
// the plain entries in place, and the next start moves them again.
void SessionStore::moveSecretsToKeychain() {
    if (auto stored = defaults_.getJson(currentKey())) {
        auto user = modelFromJson<UserAccount>(*stored);
        if (user && AccountSecrets::hasSecrets(*user)) {
            if (auto error = secrets_.store(kCurrentItem, *user)) {
                logKeychainFailure(*error);
                // Stops before the saved list as well; the constructor tries everything again at
                // the next start.
                return;
            }
            defaults_.setJson(currentKey(), storedForm(*user));
        }
    }
    nlohmann::json list = savedList();
    // Set once an entry had secrets, so a start with nothing to move does not rewrite the list.
    bool plain = false;
    for (auto& saved : list) {
        auto user = modelFromJson<UserAccount>(saved);
        // Entries that do not map to a user are left in the list untouched.
        if (!user || !AccountSecrets::hasSecrets(*user)) {
            continue;
        }
        plain = true;
        // An entry without an id cannot be told apart from others; its secrets are dropped.
        if (hasId(user->userId)) {
            if (auto error = secrets_.store(savedItem(*user->userId), *user)) {
                logKeychainFailure(*error);
                // The list changed so far is only a local copy and is dropped here. With three
                // plain entries and a failure at the second, all three stay plain in the defaults,
                // and the next start stores the first one's item again.
                return;
            }
        }
        saved = storedForm(*user);
    }
    if (plain) {
        writeSavedList(list);
    }
}

// Reads without touching current_, so const callers can use it; keeping the result is left to
// knownCurrentUser().
std::optional<UserAccount> SessionStore::storedCurrentUser() const {
    auto stored = defaults_.getJson(currentKey());
    if (!stored) {
        return std::nullopt;
    }
    auto user = modelFromJson<UserAccount>(*stored);
    if (!user) {
        return std::nullopt;
    }
    return secrets_.restore(kCurrentItem, std::move(*user));
}

std::optional<UserAccount> SessionStore::currentUser() {
    return knownCurrentUser();
}

std::optional<SessionStore::UserIdentity> SessionStore::currentUserIdentity() {
    const auto& user = knownCurrentUser();
    if (!user) {
        return std::nullopt;
    }
    return UserIdentity{user->userId, user->isNewUser};
}

// Returns a reference to the member, which a later save or clear changes, so callers must not hold
// on to it.
const std::optional<UserAccount>& SessionStore::knownCurrentUser() {
    if (!currentKnown_) {
        current_ = storedCurrentUser();
        // Set even when no user was found, so the absence is remembered and the defaults and
        // keychain are not read again.
        currentKnown_ = true;
    }
    return current_;
}

void SessionStore::saveCurrentUser(const UserAccount& user) {
    // The copy in memory keeps the new-user flag (the tracking hub tells a registration from a
    // login by it); only the stored form drops it.
    current_ = user;
    // Memory is updated before either store is written, so the session holds for this run whatever
    // the writes below answer.
    currentKnown_ = true;
    if (auto error = secrets_.store(kCurrentItem, user)) {
        logKeychainFailure(*error);
    }
    noteWrite(defaults_.setJson(currentKey(), storedForm(user)));
}

void SessionStore::clearCurrentUser() {
    current_.reset();
    // Known to be empty: later reads answer "no user" from memory instead of going back to the
    // defaults, even if the removal below fails.
    currentKnown_ = true;
    noteWrite(defaults_.remove(currentKey()));
    if (auto error = secrets_.remove(kCurrentItem)) {
        logKeychainFailure(*error);
    }
}

// The flag is shared by writes of the current user and of the saved list, so a failure of one also
// silences later failures of the other.
void SessionStore::noteWrite(bool written) {
    if (written || writeFailureLogged_) {
        return;
    }
    writeFailureLogged_ = true;
    // At the console's level, so a developer sees it on the terminal as well.
    SDK_LOG(LogLevels::kInfo, strings().sessionNotStoredLogText, defaults_.file().string());
}

std::optional<nlohmann::json> SessionStore::loginCallbackPayload() const {
    // Once read, saved or cleared, memory is the truth: a write that failed loses nothing.
    const auto user = currentKnown_ ? current_ : storedCurrentUser();
    if (!user) {
        return std::nullopt;
    }
    const nlohmann::json stored = toJson(*user);
    nlohmann::json payload = nlohmann::json::object();
    for (const auto* key : {&strings().idKey, &strings().nameKey, &strings().tokenKey}) {
        const auto found = stored.find(entryText(*key));
        // toJson() may give null for a field without a value; such an entry is left out like a
        // missing one, so the receiver never gets a null.
        if (found != stored.end() && !found->is_null()) {
            payload[entryText(*key)] = *found;
        }
    }
    return payload;
}

nlohmann::json SessionStore::savedList() const {
    auto list = defaults_.getJson(entryText(strings().savedAccountsDefaultsKey));
    // A missing value or one that is not an array reads as an empty list, so callers can loop and
    // append without checking.
    return list && list->is_array() ? std::move(*list) : nlohmann::json::array();
}

bool SessionStore::writeSavedList(const nlohmann::json& list) {
    const bool written = defaults_.setJson(entryText(strings().savedAccountsDefaultsKey), list);
    noteWrite(written);
    return written;
}

// The keychain goes first: if it fails, the list is not touched and no entry appears whose secrets
// were not kept.
bool SessionStore::upsertSavedAccount(const UserAccount& user) {
    if (!hasId(user.userId)) {
        return false;
    }
    if (auto error = secrets_.store(savedItem(*user.userId), user)) {
        logKeychainFailure(*error);
        return false;
    }
    nlohmann::json list = savedList();
    for (auto& saved : list) {
        auto account = modelFromJson<UserAccount>(saved);
        if (account && account->userId == user.userId) {
            // Replaced in place, so the account keeps its position, and savedAccounts() its order.
            saved = storedForm(user);
            return writeSavedList(list);
        }
    }
    list.push_back(storedForm(user));
    return writeSavedList(list);
}

// Drops every entry with the user's id, matching on the id alone; the other fields of the argument
// do not matter.
bool SessionStore::removeSavedAccount(const UserAccount& user) {
    if (!hasId(user.userId)) {
        return false;
    }
    nlohmann::json list = savedList();
    nlohmann::json kept = nlohmann::json::array();
    for (auto& saved : list) {
        auto account = modelFromJson<UserAccount>(saved);
        if (!account || account->userId != user.userId) {
            // Moving an entry out leaves a null in its place, so list.size() still gives the count
            // from before.
            kept.push_back(std::move(saved));
        }
    }
    // Equal sizes mean that nothing matched: three entries with one match leave two kept, and only
    // then is the list written. If that write fails, the secrets stay, since the entry is still
    // there.
    if (kept.size() == list.size() || !writeSavedList(kept)) {
        return false;
    }
    if (auto error = secrets_.remove(savedItem(*user.userId))) {
        logKeychainFailure(*error);
    }
    // The entry is gone from the list by now, so a keychain item that could not be removed is
    // logged and does not change the answer.
    return true;
}

bool SessionStore::removeSavedAccountWithName(std::string_view name) {
    // The name only finds the account; removal goes by its id, so a match without an id is not
    // removed and the answer is false.
    const auto account = savedAccountWithName(name);
    return account && removeSavedAccount(*account);
}

std::vector<UserAccount> SessionStore::savedAccounts() const {
    std::vector<UserAccount> accounts =
        modelsFromJson<UserAccount>(savedList()).value_or(std::vector<UserAccount>{});
    for (UserAccount& account : accounts) {
        if (hasId(account.userId)) {
            // Built before the call below, which moves the account: the order in which arguments
            // are evaluated is not fixed, so the id might already be gone.
            const std::string item = savedItem(*account.userId);
            account = secrets_.restore(item, std::move(account));
        }
    }
    return accounts;
}

std::optional<UserAccount> SessionStore::savedAccountWithName(std::string_view name) const {
    if (name.empty()) {
        return std::nullopt;
    }
    // The list is a temporary of this call, so the match can be moved out of it. With equal names,
    // the one saved first wins.
    for (auto& account : savedAccounts()) {
        if (account.accountName && *account.accountName == name) {
            return std::move(account);
        }
    }
    return std::nullopt;
}

// Several accounts can share a login type; the first in list order is returned.
std::optional<UserAccount> SessionStore::savedAccountWithLoginType(long loginType) const {
    for (auto& account : savedAccounts()) {
        if (account.loginType == loginType) {
            return std::move(account);
        }
    }
    return std::nullopt;
}

}  // namespace sdk
