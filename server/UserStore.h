#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/Database.h"

namespace server {

struct UserRecord {
    std::int64_t id = 0;
    std::string name;
    std::string areaCode;
    std::string phone;
    int loginType = 0;
    bool hasPassword = false;
    std::map<std::string, std::string> partnerIds;  // platform -> the partner's user id
};

struct NewUser {
    std::string name;  // empty: a name is made from the new id and `namePrefix`
    std::string namePrefix = "user";
    std::optional<std::string> passwordDigest;
    int loginType = 0;
    std::string guestDevice;  // the device a guest account belongs to
    std::string areaCode;
    std::string phone;
};

// Accounts, their password hashes, phone numbers, partner identities and session tokens.
class UserStore {
  public:
    UserStore(Database& database, long tokenLifetimeSeconds);

    UserRecord create(const NewUser& user, std::int64_t now);
    std::optional<UserRecord> byId(std::int64_t id);
    std::optional<UserRecord> byName(const std::string& name);
    std::optional<UserRecord> guestOfDevice(const std::string& deviceId);
    std::optional<UserRecord> byPartner(const std::string& platform, const std::string& partnerId);
    // Accounts bound to the phone, oldest first.
    std::vector<UserRecord> byPhone(const std::string& areaCode, const std::string& phone);

    bool passwordMatches(std::int64_t id, const std::string& clientDigest);
    void setPassword(std::int64_t id, const std::string& clientDigest);
    void setPhone(std::int64_t id, const std::string& areaCode, const std::string& phone);
    void setLoginType(std::int64_t id, int loginType);
    // False when the partner identity already belongs to another account.
    bool linkPartner(std::int64_t id, const std::string& platform, const std::string& partnerId);
    void markLogin(std::int64_t id, std::int64_t now);
    void remove(std::int64_t id);

    std::string issueToken(std::int64_t id, std::int64_t now);
    // The account whose live token this is, when the token belongs to that account id.
    std::optional<UserRecord> byToken(std::int64_t id, const std::string& token, std::int64_t now);
    void revokeTokens(std::int64_t id);
    // Ends every session at once (or those of one account), as if their time had run out.
    void expireTokens(std::optional<std::int64_t> id);

    void clear();

  private:
    // The id AUTOINCREMENT would give the next account.
    std::int64_t nextId();
    std::optional<UserRecord> one(const char* where, const std::string& value);
    UserRecord read(Statement& row);
    Database& database_;
    long tokenLifetimeSeconds_;
};

}  // namespace server
