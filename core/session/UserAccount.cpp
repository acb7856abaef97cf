/*
 * Supplies the two tables for mapping a UserAccount to and from JSON: the members by name, and the
 * configured key map.
 */
#include "core/session/UserAccount.h"

#include "foundation/config/SDKConfig.h"

namespace sdk {

// A member added to the struct needs a row here too. isNewUser has one although it is not stored:
// SessionStore erases its key after the conversion. The table is built at the first call and
// shared from then on.
const FieldTable<UserAccount>& UserAccount::fields() {
    static const FieldTable<UserAccount> table{
        {"isNewUser", &UserAccount::isNewUser},
        {"facebookBound", &UserAccount::facebookBound},
        {"vkBound", &UserAccount::vkBound},
        {"extraFlag", &UserAccount::extraFlag},
        {"userId", &UserAccount::userId},
        {"accountName", &UserAccount::accountName},
        {"password", &UserAccount::password},
        {"token", &UserAccount::token},
        {"phoneNumber", &UserAccount::phoneNumber},
        {"lastLoginTime", &UserAccount::lastLoginTime},
        {"loginType", &UserAccount::loginType},
        {"thirdPartyUserId", &UserAccount::thirdPartyUserId},
        {"thirdPartyToken", &UserAccount::thirdPartyToken},
        {"thirdPartyAuthToken", &UserAccount::thirdPartyAuthToken},
        {"thirdPartyNonce", &UserAccount::thirdPartyNonce},
        {"vkUserId", &UserAccount::vkUserId},
        {"vkToken", &UserAccount::vkToken},
        {"spareUserId", &UserAccount::spareUserId},
        {"spareToken", &UserAccount::spareToken},
        {"accounts", &UserAccount::accounts},
    };
    return table;
}

const nlohmann::json& UserAccount::keyMapping() {
    // A reference into the shared configuration, not a copy.
    return SDKConfig::shared().strings().userAccountKeyMap;
}

}  // namespace sdk
