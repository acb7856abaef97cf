#pragma once

#include <functional>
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

// The SDK's screens that have no number, which the account screens push onto their own stack.
enum class SupportScreen {
    customerService,
    // The user agreement and the privacy policy, answered with agree or decline.
    agreementDocuments,
};

// The number of the type, for log lines.
constexpr unsigned screenTypeNumber(ScreenType type) {
    return static_cast<unsigned>(type);
}

// What a screen opened by a web page is given: its other value (the bind-phone screen's pair) and
// a way to reload that page once the screen's work is done, which does nothing when the page has
// closed meanwhile.
struct FromWebPage {
    nlohmann::json value;
    std::function<void()> reloadPage;
};

// What a screen is opened with: nothing; a flag (the agreement screen's agree-only mode); a URL;
// JSON values (the bind-phone screen's pair, the created account's name and password, a page's
// settings); the accounts of a phone number for the account chooser; or the page that opened it.
using ScreenParameter =
    std::variant<std::monostate, bool, std::string, nlohmann::json, PhoneAccountModel, FromWebPage>;

// The page a screen was opened from reloads, when it was opened from one.
inline void reloadOpeningPage(const ScreenParameter& parameter) {
    if (const auto* page = std::get_if<FromWebPage>(&parameter); page && page->reloadPage) {
        page->reloadPage();
    }
}

}  // namespace sdk
