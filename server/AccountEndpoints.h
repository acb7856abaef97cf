#pragma once

#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "server/EndpointGroup.h"

namespace server {

// Logins of every kind, registration, SMS codes, phone and partner binding, passwords and
// account deletion.
class AccountEndpoints : public EndpointGroup {
  public:
    // Login types as the client stores them.
    enum LoginType {
        Guest = 0,
        Registered = 1,
        Account = 2,
        Phone = 3,
        Token = 5,
        Facebook = 8,
        VK = 9,
        Channel = 10
    };

    using EndpointGroup::EndpointGroup;
    void registerIn(EndpointTable& table);

  private:
    struct PartnerIdentity {
        std::string platform;
        std::string partnerId;
        int loginType = 0;
    };

    nlohmann::json guestOrPartnerLogin(ApiCall& call);
    nlohmann::json guestLogin(ApiCall& call);
    nlohmann::json partnerLogin(ApiCall& call);
    nlohmann::json registerAccount(ApiCall& call);
    nlohmann::json accountLogin(ApiCall& call);
    nlohmann::json tokenLogin(ApiCall& call);
    nlohmann::json sendSmsCode(ApiCall& call);
    nlohmann::json phoneLogin(ApiCall& call);
    nlohmann::json resetPassword(ApiCall& call);
    nlohmann::json changePassword(ApiCall& call);
    nlohmann::json bindPhone(ApiCall& call);
    nlohmann::json bindPartner(ApiCall& call, const std::string& platform);
    nlohmann::json deleteAccount(ApiCall& call);

    // A partner identity from the request, or the error answer that explains what is missing.
    std::variant<PartnerIdentity, nlohmann::json> partnerIdentity(const ApiCall& call) const;
    // A phone number and area code that look like one, or an error answer.
    std::optional<nlohmann::json> phoneProblem(const std::string& areaCode,
                                               const std::string& phone) const;
    // True for names the server gives accounts it makes (a prefix and the account id): taken
    // by registration, they would stand in the way of a generated account.
    bool hasGeneratedForm(const std::string& name) const;
    // Issues a token and answers with the user object.
    nlohmann::json loginAnswer(const UserRecord& user, int loginType, bool isNew, std::int64_t now,
                               const std::string& clearPassword = {});
    nlohmann::json userObject(const UserRecord& user, const std::string& token, int loginType,
                              bool isNew) const;
};

}  // namespace server
