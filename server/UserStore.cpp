#include "server/UserStore.h"

#include "server/PasswordHasher.h"
#include "server/RandomText.h"

namespace server {
namespace {

constexpr const char* kColumns =
    "SELECT id, name, area_code, phone, login_type, password_hash IS NOT NULL FROM users ";

}  // namespace

UserStore::UserStore(Database& database, long tokenLifetimeSeconds)
    : database_(database), tokenLifetimeSeconds_(tokenLifetimeSeconds) {
    database_.execute(R"(
        CREATE TABLE IF NOT EXISTS users (
            id INTEGER PRIMARY KEY AUTOINCREMENT,
            name TEXT NOT NULL UNIQUE,
            password_salt TEXT,
            password_hash TEXT,
            area_code TEXT NOT NULL DEFAULT '',
            phone TEXT NOT NULL DEFAULT '',
            login_type INTEGER NOT NULL,
            guest_device TEXT,
            created_at INTEGER NOT NULL,
            last_login_at INTEGER NOT NULL DEFAULT 0);
        CREATE INDEX IF NOT EXISTS users_phone ON users (area_code, phone);
        CREATE INDEX IF NOT EXISTS users_guest ON users (guest_device);
        CREATE TABLE IF NOT EXISTS partner_links (
            platform TEXT NOT NULL,
            partner_id TEXT NOT NULL,
            user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
            PRIMARY KEY (platform, partner_id));
        CREATE TABLE IF NOT EXISTS tokens (
            token TEXT PRIMARY KEY,
            user_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,
            expires_at INTEGER NOT NULL);
    )");
    // Account ids start at six digits, as players are used to seeing them.
    database_.execute(
        "INSERT INTO sqlite_sequence (name, seq) SELECT 'users', 100000 WHERE NOT EXISTS "
        "(SELECT 1 FROM sqlite_sequence WHERE name = 'users')");
}

UserRecord UserStore::create(const NewUser& user, std::int64_t now) {
    Transaction transaction(database_);
    std::optional<std::int64_t> id;
    std::string name = user.name;
    if (name.empty()) {
        // The generated name carries the id; an id whose name is taken already is skipped.
        id = nextId();
        while (byName(user.namePrefix + std::to_string(*id))) {
            ++*id;
        }
        name = user.namePrefix + std::to_string(*id);
    }
    {
        Statement insert(database_,
                         "INSERT INTO users (id, name, area_code, phone, login_type, guest_device, "
                         "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)");
        if (id) {
            insert.bind(1, *id);
        } else {
            insert.bindNull(1);
        }
        insert.bind(2, name).bind(3, user.areaCode).bind(4, user.phone);
        insert.bind(5, static_cast<std::int64_t>(user.loginType));
        if (user.guestDevice.empty()) {
            insert.bindNull(6);
        } else {
            insert.bind(6, user.guestDevice);
        }
        insert.bind(7, now).run();
    }
    const std::int64_t created = database_.lastInsertId();
    if (user.passwordDigest) {
        setPassword(created, *user.passwordDigest);
    }
    transaction.commit();
    return *byId(created);
}

std::int64_t UserStore::nextId() {
    Statement select(database_, "SELECT seq FROM sqlite_sequence WHERE name = 'users'");
    return select.step() ? select.number(0) + 1 : 1;
}

UserRecord UserStore::read(Statement& row) {
    UserRecord user;
    user.id = row.number(0);
    user.name = row.text(1);
    user.areaCode = row.text(2);
    user.phone = row.text(3);
    user.loginType = static_cast<int>(row.number(4));
    user.hasPassword = row.number(5) != 0;
    Statement links(database_, "SELECT platform, partner_id FROM partner_links WHERE user_id = ?");
    links.bind(1, user.id);
    while (links.step()) {
        user.partnerIds[links.text(0)] = links.text(1);
    }
    return user;
}

std::optional<UserRecord> UserStore::one(const char* where, const std::string& value) {
    Statement select(database_, std::string(kColumns) + where);
    select.bind(1, value);
    if (!select.step()) {
        return std::nullopt;
    }
    return read(select);
}

std::optional<UserRecord> UserStore::byId(std::int64_t id) {
    Statement select(database_, std::string(kColumns) + "WHERE id = ?");
    select.bind(1, id);
    if (!select.step()) {
        return std::nullopt;
    }
    return read(select);
}

std::optional<UserRecord> UserStore::byName(const std::string& name) {
    return one("WHERE name = ?", name);
}

std::optional<UserRecord> UserStore::guestOfDevice(const std::string& deviceId) {
    return one("WHERE guest_device = ? ORDER BY id LIMIT 1", deviceId);
}

std::optional<UserRecord> UserStore::byPartner(const std::string& platform,
                                               const std::string& partnerId) {
    Statement select(database_,
                     "SELECT user_id FROM partner_links WHERE platform = ? AND partner_id = ?");
    select.bind(1, platform).bind(2, partnerId);
    if (!select.step()) {
        return std::nullopt;
    }
    return byId(select.number(0));
}

std::vector<UserRecord> UserStore::byPhone(const std::string& areaCode, const std::string& phone) {
    Statement select(database_,
                     std::string(kColumns) + "WHERE area_code = ? AND phone = ? ORDER BY id");
    select.bind(1, areaCode).bind(2, phone);
    std::vector<UserRecord> users;
    while (select.step()) {
        users.push_back(read(select));
    }
    return users;
}

bool UserStore::passwordMatches(std::int64_t id, const std::string& clientDigest) {
    Statement select(database_, "SELECT password_salt, password_hash FROM users WHERE id = ?");
    select.bind(1, id);
    if (!select.step() || select.isNull(1)) {
        return false;
    }
    return PasswordHasher::matches(clientDigest, {select.text(0), select.text(1)});
}

void UserStore::setPassword(std::int64_t id, const std::string& clientDigest) {
    const auto stored = PasswordHasher::hash(clientDigest);
    Statement(database_, "UPDATE users SET password_salt = ?, password_hash = ? WHERE id = ?")
        .bind(1, stored.salt)
        .bind(2, stored.hash)
        .bind(3, id)
        .run();
}

void UserStore::setPhone(std::int64_t id, const std::string& areaCode, const std::string& phone) {
    Statement(database_, "UPDATE users SET area_code = ?, phone = ? WHERE id = ?")
        .bind(1, areaCode)
        .bind(2, phone)
        .bind(3, id)
        .run();
}

void UserStore::setLoginType(std::int64_t id, int loginType) {
    Statement(database_, "UPDATE users SET login_type = ? WHERE id = ?")
        .bind(1, static_cast<std::int64_t>(loginType))
        .bind(2, id)
        .run();
}

bool UserStore::linkPartner(std::int64_t id, const std::string& platform,
                            const std::string& partnerId) {
    auto owner = byPartner(platform, partnerId);
    if (owner) {
        return owner->id == id;
    }
    Statement(
        database_,
        "INSERT OR REPLACE INTO partner_links (platform, partner_id, user_id) VALUES (?, ?, ?)")
        .bind(1, platform)
        .bind(2, partnerId)
        .bind(3, id)
        .run();
    return true;
}

void UserStore::markLogin(std::int64_t id, std::int64_t now) {
    Statement(database_, "UPDATE users SET last_login_at = ? WHERE id = ?")
        .bind(1, now)
        .bind(2, id)
        .run();
}

void UserStore::remove(std::int64_t id) {
    Statement(database_, "DELETE FROM users WHERE id = ?").bind(1, id).run();
}

std::string UserStore::issueToken(std::int64_t id, std::int64_t now) {
    const std::string token = RandomText::hex(20);
    Statement(database_, "INSERT INTO tokens (token, user_id, expires_at) VALUES (?, ?, ?)")
        .bind(1, token)
        .bind(2, id)
        .bind(3, now + tokenLifetimeSeconds_)
        .run();
    return token;
}

std::optional<UserRecord> UserStore::byToken(std::int64_t id, const std::string& token,
                                             std::int64_t now) {
    Statement select(database_,
                     "SELECT 1 FROM tokens WHERE token = ? AND user_id = ? AND expires_at > ?");
    select.bind(1, token).bind(2, id).bind(3, now);
    if (!select.step()) {
        return std::nullopt;
    }
    return byId(id);
}

void UserStore::revokeTokens(std::int64_t id) {
    Statement(database_, "DELETE FROM tokens WHERE user_id = ?").bind(1, id).run();
}

void UserStore::expireTokens(std::optional<std::int64_t> id) {
    if (id) {
        Statement(database_, "UPDATE tokens SET expires_at = 0 WHERE user_id = ?")
            .bind(1, *id)
            .run();
    } else {
        database_.execute("UPDATE tokens SET expires_at = 0");
    }
}

void UserStore::clear() {
    database_.execute("DELETE FROM tokens; DELETE FROM partner_links; DELETE FROM users;");
}

}  // namespace server
