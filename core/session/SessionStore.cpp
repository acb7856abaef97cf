#include "core/session/SessionStore.h"

#include <string>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "platform/runtime/UserDefaults.h"

namespace sdk {
namespace {

const CoreStringTable& strings() {
    return SDKConfig::shared().strings();
}

// The user's dictionary as it is stored: without the new-user entry.
nlohmann::json storedForm(const UserAccount& user) {
    nlohmann::json stored = toJson(user);
    stored.erase(entryText(strings().isNewUserKey));
    return stored;
}

std::optional<std::string> userIdOf(const nlohmann::json& stored) {
    if (auto account = modelFromJson<UserAccount>(stored)) {
        return account->userId;
    }
    return std::nullopt;
}

bool hasId(const std::optional<std::string>& id) {
    return id && !id->empty();
}

}  // namespace

SessionStore& SessionStore::shared() {
    static SessionStore store(platform::UserDefaults::standard());
    return store;
}

SessionStore::SessionStore(platform::UserDefaults& defaults) : defaults_(defaults) {}

std::optional<UserAccount> SessionStore::currentUser() {
    if (!current_) {
        if (auto stored = defaults_.getJson(entryText(strings().currentUserDefaultsKey))) {
            current_ = modelFromJson<UserAccount>(*stored);
        }
    }
    return current_;
}

void SessionStore::saveCurrentUser(const UserAccount& user) {
    // The copy in memory keeps the new-user flag (the tracking hub tells a registration from a
    // login by it); only the stored form drops it.
    current_ = user;
    defaults_.setJson(entryText(strings().currentUserDefaultsKey), storedForm(user));
}

void SessionStore::clearCurrentUser() {
    current_.reset();
    defaults_.remove(entryText(strings().currentUserDefaultsKey));
}

std::optional<nlohmann::json> SessionStore::loginCallbackPayload() const {
    const auto stored = defaults_.getJson(entryText(strings().currentUserDefaultsKey));
    if (!stored || !stored->is_object()) {
        return std::nullopt;
    }
    nlohmann::json payload = nlohmann::json::object();
    for (const auto* key : {&strings().idKey, &strings().nameKey, &strings().tokenKey}) {
        const auto found = stored->find(entryText(*key));
        if (found != stored->end() && !found->is_null()) {
            payload[entryText(*key)] = *found;
        }
    }
    return payload;
}

nlohmann::json SessionStore::savedList() const {
    auto list = defaults_.getJson(entryText(strings().savedAccountsDefaultsKey));
    return list && list->is_array() ? std::move(*list) : nlohmann::json::array();
}

bool SessionStore::writeSavedList(const nlohmann::json& list) {
    return defaults_.setJson(entryText(strings().savedAccountsDefaultsKey), list);
}

bool SessionStore::upsertSavedAccount(const UserAccount& user) {
    if (!hasId(user.userId)) {
        return false;
    }
    nlohmann::json list = savedList();
    for (auto& saved : list) {
        if (userIdOf(saved) == user.userId) {
            saved = storedForm(user);
            return writeSavedList(list);
        }
    }
    list.push_back(storedForm(user));
    return writeSavedList(list);
}

bool SessionStore::removeSavedAccount(const UserAccount& user) {
    if (!hasId(user.userId)) {
        return false;
    }
    nlohmann::json list = savedList();
    nlohmann::json kept = nlohmann::json::array();
    for (auto& saved : list) {
        if (userIdOf(saved) != user.userId) {
            kept.push_back(std::move(saved));
        }
    }
    if (kept.size() == list.size()) {
        return false;
    }
    return writeSavedList(kept);
}

bool SessionStore::removeSavedAccountWithName(std::string_view name) {
    const auto account = savedAccountWithName(name);
    return account && removeSavedAccount(*account);
}

std::vector<UserAccount> SessionStore::savedAccounts() const {
    return modelsFromJson<UserAccount>(savedList()).value_or(std::vector<UserAccount>{});
}

std::optional<UserAccount> SessionStore::savedAccountWithName(std::string_view name) const {
    if (name.empty()) {
        return std::nullopt;
    }
    for (auto& account : savedAccounts()) {
        if (account.accountName && *account.accountName == name) {
            return std::move(account);
        }
    }
    return std::nullopt;
}

std::optional<UserAccount> SessionStore::savedAccountWithLoginType(long loginType) const {
    for (auto& account : savedAccounts()) {
        if (account.loginType == loginType) {
            return std::move(account);
        }
    }
    return std::nullopt;
}

}  // namespace sdk
