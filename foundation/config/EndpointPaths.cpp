#include "foundation/config/EndpointPaths.h"

#include <array>
#include <utility>

#include "foundation/config/SDKConfig.h"

namespace sdk {

const FieldTable<EndpointPaths>& EndpointPaths::fields() {
    static const FieldTable<EndpointPaths> table{
        {"guestLoginPath", &EndpointPaths::guestLoginPath},
        {"registerPath", &EndpointPaths::registerPath},
        {"accountLoginPath", &EndpointPaths::accountLoginPath},
        {"phoneLoginPath", &EndpointPaths::phoneLoginPath},
        {"tokenLoginPath", &EndpointPaths::tokenLoginPath},
        {"facebookLoginPath", &EndpointPaths::facebookLoginPath},
        {"vkBindPath", &EndpointPaths::vkBindPath},
        {"bindPhonePath", &EndpointPaths::bindPhonePath},
        {"sendSmsCodePath", &EndpointPaths::sendSmsCodePath},
        {"resetPasswordPath", &EndpointPaths::resetPasswordPath},
        {"changePasswordPath", &EndpointPaths::changePasswordPath},
        {"deleteAccountPath", &EndpointPaths::deleteAccountPath},
        {"createOrderPath", &EndpointPaths::createOrderPath},
        {"webCreateOrderPath", &EndpointPaths::webCreateOrderPath},
        {"orderStatusPath", &EndpointPaths::orderStatusPath},
        {"webOrderStatusPath", &EndpointPaths::webOrderStatusPath},
        {"verifyReceiptPath", &EndpointPaths::verifyReceiptPath},
        {"roleReportPath", &EndpointPaths::roleReportPath},
        {"reportPath", &EndpointPaths::reportPath},
        {"reportQueryPath", &EndpointPaths::reportQueryPath},
        {"attributionValuePath", &EndpointPaths::attributionValuePath},
        {"pushConnectionInfoPath", &EndpointPaths::pushConnectionInfoPath},
    };
    return table;
}

const nlohmann::json& EndpointPaths::keyMapping() {
    return SDKConfig::shared().strings().endpointPathsKeyMap;
}

std::variant<std::string, platform::Error> EndpointPaths::path(std::string_view entryName) const {
    for (const auto& field : fields()) {
        if (field.name() != entryName) {
            continue;
        }
        nlohmann::json value;
        if (field.write(*this, value) && value.is_string() &&
            !value.get_ref<const std::string&>().empty()) {
            return value.get<std::string>();
        }
        return missingPathError("the server gave no path for " + std::string(entryName));
    }
    return missingPathError(std::string(entryName) + " names no server path");
}

std::optional<std::string_view> EndpointPaths::loginPathEntry(long loginType) {
    static constexpr std::array<std::pair<long, std::string_view>, 7> table{{
        {0, "guestLoginPath"},
        {1, "registerPath"},
        {2, "accountLoginPath"},
        {3, "phoneLoginPath"},
        {5, "tokenLoginPath"},
        {8, "registerPath"},
        {9, "registerPath"},
    }};
    for (const auto& [type, entry] : table) {
        if (type == loginType) {
            return entry;
        }
    }
    return std::nullopt;
}

platform::Error EndpointPaths::missingPathError(std::string_view what) {
    const auto& domain = SDKConfig::shared().strings().apiErrorDomain;
    return platform::Error{domain.value_or("EndpointPaths"), kMissingPathErrorCode,
                           "No server path: " + std::string(what)};
}

}  // namespace sdk
