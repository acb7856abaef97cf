#pragma once

#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "core/interfaces/PhoneAccountModel.h"

namespace sdk {

// The SDK's screens, by the numbers through which the core, the web bridge and the purchase
// flow open them.
enum class ScreenType : unsigned {
    loginHome = 0,
    savedAccounts = 1,
    bindPhone = 2,
    fullScreenWeb = 3,
    payMethod = 4,
    changePassword = 5,
    webPage = 6,
    accountCreated = 7,
    accountChooser = 8,
};

// The number of the type, for log lines.
constexpr unsigned screenTypeNumber(ScreenType type) {
    return static_cast<unsigned>(type);
}

// What a screen is opened with: nothing; a flag (the agreement screen's agree-only mode); a URL;
// JSON values (the bind-phone screen's pair, the created account's name and password, a page's
// settings); or the accounts of a phone number for the account chooser.
using ScreenParameter =
    std::variant<std::monostate, bool, std::string, nlohmann::json, PhoneAccountModel>;

}  // namespace sdk
