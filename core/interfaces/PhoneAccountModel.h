#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace sdk {

// What the phone login hands to the account chooser: the accounts of one phone number and what
// logs in to one of them.
struct PhoneAccountModel {
    // The list under "accounts" of the answer's user object.
    nlohmann::json accounts;
    std::string phone;
    // The SMS code.
    std::string code;
    std::string areaCode;
};

}  // namespace sdk
