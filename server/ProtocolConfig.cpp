#include "server/ProtocolConfig.h"

#include <fstream>
#include <sstream>

namespace server {
namespace {

// Every text entry the server reads; checked once at load so a broken file fails at start.
constexpr std::string_view kRequiredTexts[] = {
    "defaultBaseURL",
    "hostURLFormat",
    "timestampKey",
    "signatureQueryFormat",
    "statusKey",
    "statusRedirect",
    "statusError",
    "statusSuccess",
    "jsActionLogout",
    "messageKey",
    "alertMessageKey",
    "urlKey",
    "responseDataKey",
    "deviceKey",
    "initDeviceValueKey",
    "initEndpointsKey",
    "initResponseValueKey",
    "idKey",
    "initFeatureSwitchesKey",
    "initServerStringsKey",
    "initExtraInfoKey",
    "actionListKey",
    "userKey",
    "tokenKey",
    "accountNameKey",
    "nameKey",
    "passwordKey",
    "smsTypeKey",
    "smsCodeKey",
    "areaCodeKey",
    "phoneKey",
    "newPasswordKey",
    "oldPasswordKey",
    "orderStatusKey",
    "typeKey",
    "reportValueKey",
    "reportResultListKey",
    "attributionValueKey",
    "typedQueryKey1",
    "typedQueryKey2",
    "typedQueryKey3",
    "thirdPartyLoginKey",
    "loginPlatformKey",
    "authTokenKey",
    "nonceKey",
    "loginPlatformFacebook",
    "loginPlatformVK",
    "loginPlatformChannel",
    "currencyCode",
    "payTypeAppStoreMarker",
    "sdkSchemePrefix",
    "smsCodeTypePhoneLogin",
    "smsCodeTypeBindPhone",
    "smsCodeTypeResetPassword",
    "pushConnectionInfoKey",
    "pushTopicTypeKey",
    "pushTopicNameKey",
    "pushTopicQosKey",
    "pushForegroundKind",
    "pushOtherKind",
    "isNewUserKey",
    "mainColorHex",
    "panelBackgroundColorHex",
    "navigationButtonColorHex",
    "loginMethodId1",
    "loginMethodId3",
    "loginMethodId4",
    "loginMethodId5",
};

constexpr std::string_view kRequiredSections[] = {
    "endpointPathsKeyMap",       "serverEndpointPaths",   "userAccountKeyMap",
    "payRequestKeyMap",          "payOrderKeyMap",        "payChannelKeyMap",
    "purchaseReceiptInfoKeyMap", "featureSwitchesKeyMap", "serverStringsKeyMap",
    "initConfigExtraInfoKeyMap", "linkItemKeyMap",        "loginMethodKeyMap",
    "floatingBallKeyMap",        "themeColorsKeyMap",     "contactInfoKeyMap",
    "pushConnectionInfoKeyMap",
};

}  // namespace

ProtocolConfig ProtocolConfig::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ConfigError("cannot read the configuration file " + file.string());
    }
    std::stringstream content;
    content << in.rdbuf();
    nlohmann::json root = nlohmann::json::parse(content.str(), nullptr, false);
    if (!root.is_object()) {
        throw ConfigError("the configuration file " + file.string() + " is not a JSON object");
    }
    ProtocolConfig config(std::move(root));
    for (auto name : kRequiredTexts) {
        config.text(name);
    }
    for (auto name : kRequiredSections) {
        if (!config.entry(name).is_object()) {
            throw ConfigError("configuration entry " + std::string(name) + " is not an object");
        }
    }
    config.signatureParameter();
    config.initPath();
    config.endpointPath("reportQueryPath");
    return config;
}

ProtocolConfig::ProtocolConfig(nlohmann::json root) : root_(std::move(root)) {}

const nlohmann::json& ProtocolConfig::entry(std::string_view name) const {
    auto found = root_.find(name);
    if (found == root_.end()) {
        throw ConfigError("configuration entry " + std::string(name) + " is missing");
    }
    return *found;
}

std::string ProtocolConfig::text(std::string_view name) const {
    const auto& value = entry(name);
    if (!value.is_string()) {
        throw ConfigError("configuration entry " + std::string(name) + " is not a text");
    }
    return value.get<std::string>();
}

std::string ProtocolConfig::field(std::string_view keyMap, std::string_view property) const {
    const auto& map = entry(keyMap);
    auto found = map.find(property);
    if (found == map.end() || !found->is_string()) {
        throw ConfigError("key map " + std::string(keyMap) + " has no text for " +
                          std::string(property));
    }
    return found->get<std::string>();
}

std::vector<std::string> ProtocolConfig::jsonKeys(std::string_view keyMap) const {
    std::vector<std::string> keys;
    for (const auto& [property, key] : entry(keyMap).items()) {
        if (key.is_string()) {
            keys.push_back(key.get<std::string>());
        }
    }
    return keys;
}

std::string ProtocolConfig::endpointPath(std::string_view property) const {
    const std::string key = field("endpointPathsKeyMap", property);
    const auto& table = endpointTable();
    auto found = table.find(key);
    if (found == table.end() || !found->is_string() || found->get<std::string>().empty() ||
        found->get<std::string>().front() != '/') {
        throw ConfigError("serverEndpointPaths has no absolute path under " + key);
    }
    return found->get<std::string>();
}

const nlohmann::json& ProtocolConfig::endpointTable() const {
    return entry("serverEndpointPaths");
}

std::string ProtocolConfig::initPath() const {
    const std::string format = text("hostURLFormat");
    const std::string host = "%@";
    if (format.rfind(host, 0) != 0 || format.size() <= host.size() || format[host.size()] != '/') {
        throw ConfigError("hostURLFormat is not of the form %@/path: " + format);
    }
    return format.substr(host.size());
}

std::string ProtocolConfig::signatureParameter() const {
    // The format is a query piece such as "?sign=%@": the name sits between the separator and
    // "=%@".
    const std::string format = text("signatureQueryFormat");
    const std::string placeholder = "=%@";
    const auto end = format.find(placeholder);
    std::size_t start = 0;
    if (!format.empty() && (format.front() == '?' || format.front() == '&')) {
        start = 1;
    }
    if (end == std::string::npos || end <= start || end + placeholder.size() != format.size()) {
        throw ConfigError("signatureQueryFormat is not of the form ?name=%@: " + format);
    }
    return format.substr(start, end - start);
}

}  // namespace server
