#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "foundation/config/ModelMapping.h"
#include "platform/runtime/Error.h"

namespace sdk {

// The path of every server call, as the init response gives them; the server decides its own
// paths. A call whose path is absent or empty fails locally (path()), it never calls the bare host.
struct EndpointPaths {
    // Login type 0 (guest); also the partner and channel-platform logins.
    std::optional<std::string> guestLoginPath;
    // Login types 1 (register), 8 and 9.
    std::optional<std::string> registerPath;
    // Login type 2 (account and password).
    std::optional<std::string> accountLoginPath;
    // Login type 3 (phone and SMS code).
    std::optional<std::string> phoneLoginPath;
    // Login type 5 (token).
    std::optional<std::string> tokenLoginPath;
    // Binding a Facebook identity.
    std::optional<std::string> facebookLoginPath;
    std::optional<std::string> vkBindPath;
    std::optional<std::string> bindPhonePath;
    std::optional<std::string> sendSmsCodePath;
    std::optional<std::string> resetPasswordPath;
    std::optional<std::string> changePasswordPath;
    std::optional<std::string> deleteAccountPath;
    // Orders of the game.
    std::optional<std::string> createOrderPath;
    // Orders made on a web page.
    std::optional<std::string> webCreateOrderPath;
    std::optional<std::string> orderStatusPath;
    std::optional<std::string> webOrderStatusPath;
    std::optional<std::string> verifyReceiptPath;
    std::optional<std::string> roleReportPath;
    // The report by type, and the query by type.
    std::optional<std::string> reportPath;
    std::optional<std::string> reportQueryPath;
    std::optional<std::string> attributionValuePath;
    std::optional<std::string> pushConnectionInfoPath;

    // Code of the error a call gets when its path is missing.
    static constexpr long kMissingPathErrorCode = -30010;

    // The path under the entry's name ("guestLoginPath", ...), or the error to fail the call with
    // when the entry is absent, empty or not an entry of this table.
    std::variant<std::string, platform::Error> path(std::string_view entryName) const;

    // The entry that serves a login type: 0 guestLoginPath; 1, 8 and 9 registerPath;
    // 2 accountLoginPath; 3 phoneLoginPath; 5 tokenLoginPath; nothing for any other type.
    static std::optional<std::string_view> loginPathEntry(long loginType);

    // The error a call fails with when there is no path for it.
    static platform::Error missingPathError(std::string_view what);

    static const FieldTable<EndpointPaths>& fields();
    // The configured key map, CoreStringTable::endpointPathsKeyMap.
    static const nlohmann::json& keyMapping();
};

}  // namespace sdk
