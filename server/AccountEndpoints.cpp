#include "server/AccountEndpoints.h"

#include <algorithm>

#include "foundation/encoding/Digest.h"
#include "server/PasswordHasher.h"
#include "server/RandomText.h"
#include "server/ServerLog.h"

namespace server {
namespace {

// The SDK's phone screens send the number with its dial code in front ("+15550100" with "+1");
// both that and the local digits alone name the same phone.
std::string withoutDialCode(std::string phone, const std::string& areaCode) {
    if (!areaCode.empty() && phone.size() > areaCode.size() &&
        phone.compare(0, areaCode.size(), areaCode) == 0) {
        phone.erase(0, areaCode.size());
    }
    return phone;
}

bool allDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Account names: 3 to 64 printable characters without spaces.
bool usableAccountName(const std::string& name) {
    return name.size() >= 3 && name.size() <= 64 &&
           std::all_of(name.begin(), name.end(),
                       [](char c) { return static_cast<unsigned char>(c) > 0x20 && c != 0x7F; });
}

// Prefixes of the names made for accounts created without one; partners' are their platform
// names followed by "_".
constexpr const char* kGuestPrefix = "guest";
constexpr const char* kPhonePrefix = "phone";

}  // namespace

void AccountEndpoints::registerIn(EndpointTable& table) {
    using S = EndpointTable::Session;
    const auto& c = context_.config;
    auto bind = [this](nlohmann::json (AccountEndpoints::*method)(ApiCall&)) {
        return [this, method](ApiCall& call) { return (this->*method)(call); };
    };
    table.add(c.endpointPath("guestLoginPath"), S::optional,
              bind(&AccountEndpoints::guestOrPartnerLogin));
    table.add(c.endpointPath("registerPath"), S::optional,
              bind(&AccountEndpoints::registerAccount));
    table.add(c.endpointPath("accountLoginPath"), S::optional,
              bind(&AccountEndpoints::accountLogin));
    table.add(c.endpointPath("tokenLoginPath"), S::required, bind(&AccountEndpoints::tokenLogin));
    table.add(c.endpointPath("sendSmsCodePath"), S::optional, bind(&AccountEndpoints::sendSmsCode));
    table.add(c.endpointPath("phoneLoginPath"), S::optional, bind(&AccountEndpoints::phoneLogin));
    table.add(c.endpointPath("resetPasswordPath"), S::optional,
              bind(&AccountEndpoints::resetPassword));
    table.add(c.endpointPath("changePasswordPath"), S::required,
              bind(&AccountEndpoints::changePassword));
    table.add(c.endpointPath("bindPhonePath"), S::required, bind(&AccountEndpoints::bindPhone));
    table.add(c.endpointPath("facebookLoginPath"), S::required,
              [this](ApiCall& call) { return bindPartner(call, key("loginPlatformFacebook")); });
    table.add(c.endpointPath("vkBindPath"), S::required,
              [this](ApiCall& call) { return bindPartner(call, key("loginPlatformVK")); });
    table.add(c.endpointPath("deleteAccountPath"), S::required,
              bind(&AccountEndpoints::deleteAccount));
}

nlohmann::json AccountEndpoints::userObject(const UserRecord& user, const std::string& token,
                                            int loginType, bool isNew) const {
    auto field = [this](const char* property) {
        return context_.config.field("userAccountKeyMap", property);
    };
    auto partner = [&user](const std::string& platform) {
        auto found = user.partnerIds.find(platform);
        return found == user.partnerIds.end() ? std::string() : found->second;
    };
    const std::string facebookId = partner(key("loginPlatformFacebook"));
    const std::string vkId = partner(key("loginPlatformVK"));
    return {
        {field("userId"), std::to_string(user.id)},
        {field("accountName"), user.name},
        {field("token"), token},
        {field("phoneNumber"), user.phone},
        {field("loginType"), loginType},
        {field("isNewUser"), isNew},
        {field("facebookBound"), !facebookId.empty()},
        {field("vkBound"), !vkId.empty()},
        {field("thirdPartyUserId"), facebookId},
        {field("vkUserId"), vkId},
    };
}

nlohmann::json AccountEndpoints::loginAnswer(const UserRecord& user, int loginType, bool isNew,
                                             std::int64_t now, const std::string& clearPassword) {
    auto& users = context_.state.users;
    const std::string token = users.issueToken(user.id, now);
    users.markLogin(user.id, now);
    users.setLoginType(user.id, loginType);
    nlohmann::json object = userObject(user, token, loginType, isNew);
    if (!clearPassword.empty()) {
        // Shown once on the account-created screen so the player can keep it.
        object[context_.config.field("userAccountKeyMap", "password")] = clearPassword;
    }
    ServerLog::line("login of account " + std::to_string(user.id) + " (" + user.name +
                    "), login type " + std::to_string(loginType) + (isNew ? ", new account" : ""));
    return context_.replies.success(
        {{key("userKey"), object}, {key("actionListKey"), nlohmann::json::array()}});
}

nlohmann::json AccountEndpoints::guestOrPartnerLogin(ApiCall& call) {
    return call.params.contains(key("thirdPartyLoginKey")) ? partnerLogin(call) : guestLogin(call);
}

nlohmann::json AccountEndpoints::guestLogin(ApiCall& call) {
    const std::string deviceId =
        call.text(context_.config.field("commonParametersKeyMap", "deviceIdentifier"));
    if (deviceId.empty()) {
        return context_.replies.error("a guest login needs the device id");
    }
    auto& users = context_.state.users;
    if (auto existing = users.guestOfDevice(deviceId)) {
        return loginAnswer(*existing, Guest, false, call.now);
    }
    const std::string password = RandomText::hex(4);
    NewUser fresh;
    fresh.namePrefix = kGuestPrefix;
    fresh.passwordDigest = sdk::Digest::md5HexOfText(password);
    fresh.loginType = Guest;
    fresh.guestDevice = deviceId;
    return loginAnswer(users.create(fresh, call.now), Guest, true, call.now, password);
}

std::variant<AccountEndpoints::PartnerIdentity, nlohmann::json> AccountEndpoints::partnerIdentity(
    const ApiCall& call) const {
    const auto& partner = call.params.value(key("thirdPartyLoginKey"), nlohmann::json());
    const std::string platform = ApiCall::textIn(partner, key("loginPlatformKey"));
    PartnerIdentity identity{platform, {}, 0};
    if (platform == key("loginPlatformFacebook")) {
        identity.loginType = Facebook;
    } else if (platform == key("loginPlatformVK")) {
        identity.loginType = VK;
    } else if (platform == key("loginPlatformChannel")) {
        identity.loginType = Channel;
    } else {
        return context_.replies.error("unknown partner platform \"" + platform + "\"");
    }
    const auto& credentials =
        partner.is_object() ? partner.value(key("userKey"), nlohmann::json()) : nlohmann::json();
    identity.partnerId = ApiCall::textIn(credentials, key("idKey"));
    if (identity.partnerId.empty() || ApiCall::textIn(credentials, key("tokenKey")).empty()) {
        return context_.replies.error("the partner identity needs an id and a token");
    }
    return identity;
}

nlohmann::json AccountEndpoints::partnerLogin(ApiCall& call) {
    auto identity = partnerIdentity(call);
    if (auto* problem = std::get_if<nlohmann::json>(&identity)) {
        return *problem;
    }
    const auto& partner = std::get<PartnerIdentity>(identity);
    auto& users = context_.state.users;
    if (auto existing = users.byPartner(partner.platform, partner.partnerId)) {
        return loginAnswer(*existing, partner.loginType, false, call.now);
    }
    NewUser fresh;
    fresh.namePrefix = partner.platform + "_";
    fresh.loginType = partner.loginType;
    const UserRecord created = users.create(fresh, call.now);
    users.linkPartner(created.id, partner.platform, partner.partnerId);
    return loginAnswer(*users.byId(created.id), partner.loginType, true, call.now);
}

nlohmann::json AccountEndpoints::registerAccount(ApiCall& call) {
    const std::string name = call.text(key("accountNameKey"));
    const std::string password = call.text(key("passwordKey"));
    if (!usableAccountName(name)) {
        return context_.replies.error("an account name has 3 to 64 characters and no spaces");
    }
    if (hasGeneratedForm(name)) {
        return context_.replies.error("the account name " + name +
                                      " has the form of a generated one: choose another");
    }
    if (!PasswordHasher::isClientDigest(password)) {
        return context_.replies.error("the password must arrive as its lower-case MD5 digest");
    }
    auto& users = context_.state.users;
    if (users.byName(name)) {
        return context_.replies.error("the account name " + name + " is taken");
    }
    NewUser fresh;
    fresh.name = name;
    fresh.passwordDigest = password;
    fresh.loginType = Registered;
    return loginAnswer(users.create(fresh, call.now), Registered, true, call.now);
}

bool AccountEndpoints::hasGeneratedForm(const std::string& name) const {
    const std::string prefixes[] = {kGuestPrefix,
                                    kPhonePrefix,
                                    NewUser{}.namePrefix,
                                    key("loginPlatformFacebook") + "_",
                                    key("loginPlatformVK") + "_",
                                    key("loginPlatformChannel") + "_"};
    for (const auto& prefix : prefixes) {
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            allDigits(name.substr(prefix.size()))) {
            return true;
        }
    }
    return false;
}

nlohmann::json AccountEndpoints::accountLogin(ApiCall& call) {
    auto& users = context_.state.users;
    auto user = users.byName(call.text(key("accountNameKey")));
    const std::string password = call.text(key("passwordKey"));
    if (!user || !users.passwordMatches(user->id, password)) {
        return context_.replies.error("wrong account name or password");
    }
    return loginAnswer(*user, Account, false, call.now);
}

nlohmann::json AccountEndpoints::tokenLogin(ApiCall& call) {
    return loginAnswer(*call.user, Token, false, call.now);
}

std::optional<nlohmann::json> AccountEndpoints::phoneProblem(const std::string& areaCode,
                                                             const std::string& phone) const {
    const std::string areaDigits =
        !areaCode.empty() && areaCode.front() == '+' ? areaCode.substr(1) : areaCode;
    if (phone.size() < 4 || phone.size() > 20 || !allDigits(phone) || areaDigits.size() > 6 ||
        !allDigits(areaDigits)) {
        return context_.replies.error("not a phone number: " + areaCode + " " + phone);
    }
    return std::nullopt;
}

nlohmann::json AccountEndpoints::sendSmsCode(ApiCall& call) {
    const std::string phone =
        withoutDialCode(call.text(key("phoneKey")), call.text(key("areaCodeKey")));
    const std::string areaCode = call.text(key("areaCodeKey"));
    const std::string type = call.text(key("smsTypeKey"));
    if (auto problem = phoneProblem(areaCode, phone)) {
        return *problem;
    }
    if (type != key("smsCodeTypePhoneLogin") && type != key("smsCodeTypeBindPhone") &&
        type != key("smsCodeTypeResetPassword")) {
        return context_.replies.error("unknown SMS code type \"" + type + "\"");
    }
    if (type == key("smsCodeTypeResetPassword") &&
        context_.state.users.byPhone(areaCode, phone).empty()) {
        return context_.replies.error("no account uses this phone number");
    }
    const SmsCode sms = context_.state.smsCodes.issue(areaCode, phone, type, call.now);
    ServerLog::line("SMS code " + sms.code + " to " + areaCode + " " + phone + " for " + type);
    return context_.replies.success();
}

nlohmann::json AccountEndpoints::phoneLogin(ApiCall& call) {
    const std::string phone =
        withoutDialCode(call.text(key("phoneKey")), call.text(key("areaCodeKey")));
    const std::string areaCode = call.text(key("areaCodeKey"));
    const std::string type = key("smsCodeTypePhoneLogin");
    auto& codes = context_.state.smsCodes;
    if (!codes.matches(areaCode, phone, type, call.text(key("smsCodeKey")), call.now)) {
        return context_.replies.error("wrong or expired SMS code");
    }
    auto& users = context_.state.users;
    const auto accounts = users.byPhone(areaCode, phone);
    const std::string chosen = call.text(key("accountNameKey"));
    if (!chosen.empty()) {
        auto found =
            std::find_if(accounts.begin(), accounts.end(),
                         [&chosen](const UserRecord& user) { return user.name == chosen; });
        if (found == accounts.end()) {
            return context_.replies.error("the account " + chosen + " does not use this phone");
        }
        codes.consume(areaCode, phone, type);
        return loginAnswer(*found, Phone, false, call.now);
    }
    if (accounts.size() > 1) {
        // The player picks one; the code stays good for the second call that names it.
        nlohmann::json names = nlohmann::json::array();
        for (const auto& user : accounts) {
            names.push_back(user.name);
        }
        return context_.replies.success(
            {{key("userKey"), {{context_.config.field("userAccountKeyMap", "accounts"), names}}}});
    }
    codes.consume(areaCode, phone, type);
    if (accounts.size() == 1) {
        return loginAnswer(accounts.front(), Phone, false, call.now);
    }
    NewUser fresh;
    fresh.namePrefix = kPhonePrefix;
    fresh.loginType = Phone;
    fresh.areaCode = areaCode;
    fresh.phone = phone;
    return loginAnswer(users.create(fresh, call.now), Phone, true, call.now);
}

nlohmann::json AccountEndpoints::resetPassword(ApiCall& call) {
    const std::string phone =
        withoutDialCode(call.text(key("phoneKey")), call.text(key("areaCodeKey")));
    const std::string areaCode = call.text(key("areaCodeKey"));
    const std::string password = call.text(key("newPasswordKey"));
    const std::string type = key("smsCodeTypeResetPassword");
    auto& codes = context_.state.smsCodes;
    if (!codes.matches(areaCode, phone, type, call.text(key("smsCodeKey")), call.now)) {
        return context_.replies.error("wrong or expired SMS code");
    }
    if (!PasswordHasher::isClientDigest(password)) {
        return context_.replies.error("the password must arrive as its lower-case MD5 digest");
    }
    auto& users = context_.state.users;
    const auto accounts = users.byPhone(areaCode, phone);
    if (accounts.empty()) {
        return context_.replies.error("no account uses this phone number");
    }
    // With several accounts on one phone, the one named in the call, else the oldest.
    const std::string named = call.text(key("accountNameKey"));
    auto target = std::find_if(accounts.begin(), accounts.end(),
                               [&named](const UserRecord& user) { return user.name == named; });
    const UserRecord& user = target != accounts.end() ? *target : accounts.front();
    users.setPassword(user.id, password);
    users.revokeTokens(user.id);
    codes.consume(areaCode, phone, type);
    ServerLog::line("password reset for account " + std::to_string(user.id));
    return context_.replies.success(
        {{key("userKey"), userObject(user, "", user.loginType, false)}});
}

nlohmann::json AccountEndpoints::changePassword(ApiCall& call) {
    const std::string oldPassword = call.text(key("oldPasswordKey"));
    const std::string newPassword = call.text(key("newPasswordKey"));
    if (!PasswordHasher::isClientDigest(newPassword)) {
        return context_.replies.error("the password must arrive as its lower-case MD5 digest");
    }
    auto& users = context_.state.users;
    if (!users.passwordMatches(call.user->id, oldPassword)) {
        return context_.replies.error("the current password is wrong");
    }
    users.setPassword(call.user->id, newPassword);
    return context_.replies.success(
        {{key("userKey"), userObject(*call.user, call.token, call.user->loginType, false)}});
}

nlohmann::json AccountEndpoints::bindPhone(ApiCall& call) {
    const std::string phone =
        withoutDialCode(call.text(key("phoneKey")), call.text(key("areaCodeKey")));
    const std::string areaCode = call.text(key("areaCodeKey"));
    const std::string type = key("smsCodeTypeBindPhone");
    auto& codes = context_.state.smsCodes;
    if (!codes.matches(areaCode, phone, type, call.text(key("smsCodeKey")), call.now)) {
        return context_.replies.error("wrong or expired SMS code");
    }
    auto& users = context_.state.users;
    users.setPhone(call.user->id, areaCode, phone);
    codes.consume(areaCode, phone, type);
    return context_.replies.success(
        {{key("userKey"),
          userObject(*users.byId(call.user->id), call.token, call.user->loginType, false)}});
}

nlohmann::json AccountEndpoints::bindPartner(ApiCall& call, const std::string& platform) {
    auto identity = partnerIdentity(call);
    if (auto* problem = std::get_if<nlohmann::json>(&identity)) {
        return *problem;
    }
    const auto& partner = std::get<PartnerIdentity>(identity);
    if (partner.platform != platform) {
        return context_.replies.error("this call binds " + platform + ", not " + partner.platform);
    }
    auto& users = context_.state.users;
    if (!users.linkPartner(call.user->id, partner.platform, partner.partnerId)) {
        return context_.replies.error("this " + platform +
                                      " identity already belongs to another account");
    }
    return context_.replies.success(
        {{key("userKey"),
          userObject(*users.byId(call.user->id), call.token, call.user->loginType, false)}});
}

nlohmann::json AccountEndpoints::deleteAccount(ApiCall& call) {
    context_.state.users.remove(call.user->id);
    ServerLog::line("account " + std::to_string(call.user->id) + " deleted");
    return context_.replies.success();
}

}  // namespace server
