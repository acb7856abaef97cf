#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/config/ModelMapping.h"

namespace sdk {

// Login types of UserAccount::loginType.
namespace LoginTypes {
inline constexpr long kGuest = 0;
inline constexpr long kRegistration = 1;
inline constexpr long kAccount = 2;
inline constexpr long kPhone = 3;
inline constexpr long kToken = 5;
inline constexpr long kFacebook = 8;
inline constexpr long kVK = 9;
inline constexpr long kChannelPlatform = 10;
}  // namespace LoginTypes

// The logged-in user as the server describes it, and as SessionStore keeps it.
struct UserAccount {
    // The account was just created; never stored.
    bool isNewUser = false;
    bool facebookBound = false;
    bool vkBound = false;
    bool extraFlag = false;
    // Identity of a saved account.
    std::optional<std::string> userId;
    std::optional<std::string> accountName;
    // The lower-case hex MD5 digest of the password, never the typed text.
    std::optional<std::string> password;
    // Sent with every request and used by the token login.
    std::optional<std::string> token;
    std::optional<std::string> phoneNumber;
    // Seconds since 1970 of the last login, as decimal text.
    std::optional<std::string> lastLoginTime;
    long loginType = LoginTypes::kGuest;
    // The Facebook identity of the last partner login.
    std::optional<std::string> thirdPartyUserId;
    std::optional<std::string> thirdPartyToken;
    std::optional<std::string> thirdPartyAuthToken;
    std::optional<std::string> thirdPartyNonce;
    // The VK identity of the last VK login.
    std::optional<std::string> vkUserId;
    std::optional<std::string> vkToken;
    std::optional<std::string> spareUserId;
    std::optional<std::string> spareToken;
    // The account list of the server's user object.
    nlohmann::json accounts;

    static const FieldTable<UserAccount>& fields();
    // The configured key map, CoreStringTable::userAccountKeyMap.
    static const nlohmann::json& keyMapping();
};

}  // namespace sdk
