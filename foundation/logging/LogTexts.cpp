#include "foundation/logging/LogTexts.h"

#include "foundation/config/CoreStringTable.h"
#include "foundation/config/SDKConfig.h"

namespace sdk {
namespace {

const std::string kEmpty;

// Shown in place of a secret value.
constexpr const char* kMaskText = "***";

std::string textOf(const std::optional<std::string>& entry) {
    return entry.value_or(std::string());
}

void addKey(std::vector<std::string>& keys, const std::optional<std::string>& entry) {
    if (entry && !entry->empty()) {
        keys.push_back(*entry);
    }
}

void addMappedKey(std::vector<std::string>& keys, const nlohmann::json& keyMap, const char* field) {
    if (keyMap.is_object() && keyMap.contains(field) && keyMap[field].is_string()) {
        addKey(keys, keyMap[field].get<std::string>());
    }
}

// The keys under which tokens, passwords, SMS codes, receipts and partner secrets travel: the
// request and bridge keys of the configuration and the fields of the models that carry them.
std::vector<std::string> secretKeys(const CoreStringTable& strings) {
    std::vector<std::string> keys;
    for (const auto* entry :
         {&strings.tokenKey, &strings.passwordKey, &strings.newPasswordKey, &strings.oldPasswordKey,
          &strings.authTokenKey, &strings.nonceKey, &strings.smsCodeKey, &strings.jsUserTokenKey,
          &strings.jsUserThirdPartyTokenKey, &strings.jsUserThirdPartyAuthTokenKey,
          &strings.initResponseValueKey}) {
        addKey(keys, *entry);
    }
    for (const char* field : {"password", "token", "thirdPartyToken", "thirdPartyAuthToken",
                              "thirdPartyNonce", "vkToken", "spareToken"}) {
        addMappedKey(keys, strings.userAccountKeyMap, field);
    }
    addMappedKey(keys, strings.purchaseReceiptInfoKeyMap, "receipt");
    addMappedKey(keys, strings.pushConnectionInfoKeyMap, "password");
    addMappedKey(keys, strings.serverStringsKeyMap, "vkClientSecret");
    return keys;
}

}  // namespace

const std::string& LogTexts::levelName(LogLevel level) const {
    const auto index = LogLevels::indexOf(level);
    return index ? levelNames[static_cast<std::size_t>(*index)] : kEmpty;
}

const std::string& LogTexts::levelMarker(LogLevel level) const {
    const auto index = LogLevels::indexOf(level);
    return index ? levelMarkers[static_cast<std::size_t>(*index)] : kEmpty;
}

LogTexts LogTexts::fromStrings(const CoreStringTable& strings) {
    LogTexts texts;
    texts.queueNameFormat = textOf(strings.logQueueNameFormat);
    texts.levelNames = {textOf(strings.logLevelName31), textOf(strings.logLevelName15),
                        textOf(strings.logLevelName7),  textOf(strings.logLevelName3),
                        textOf(strings.logLevelName1),  textOf(strings.logLevelNameAll)};
    texts.levelMarkers = {textOf(strings.logLevelColor31), textOf(strings.logLevelColor15),
                          textOf(strings.logLevelColor7),  textOf(strings.logLevelColor3),
                          textOf(strings.logLevelColor1),  textOf(strings.logLevelColorAll)};
    texts.lineDateFormat = textOf(strings.logLineDateFormat);
    texts.consoleLineFormat = textOf(strings.consoleLineFormat);
    texts.lineFormat = textOf(strings.logLineFormat);
    texts.fileDateFormat = textOf(strings.logFileDateFormat);
    texts.fileHeaderFormat = textOf(strings.logFileHeaderFormat);
    texts.printer = {.nullText = textOf(strings.prettyPrinterText1),
                     .noParametersText = textOf(strings.prettyPrinterText2),
                     .responseTitle = textOf(strings.prettyPrinterText3),
                     .responseLengthFormat = textOf(strings.prettyPrinterText4),
                     .notUtf8Format = textOf(strings.prettyPrinterText5),
                     .noErrorText = textOf(strings.prettyPrinterText6),
                     .errorCodeTitle = textOf(strings.prettyPrinterText7),
                     .errorDescriptionTitle = textOf(strings.prettyPrinterText8),
                     .entriesFormat = textOf(strings.prettyPrinterText10),
                     .bytesFormat = textOf(strings.prettyPrinterText11),
                     .truncationMark = textOf(strings.prettyPrinterText13)};
    texts.maskedKeys = secretKeys(strings);
    texts.maskText = kMaskText;
    texts.viewerNoLoggerText = textOf(strings.logViewerNoLoggerText);
    texts.viewerEmptyText = textOf(strings.logViewerEmptyText);
    texts.viewerAllTitle = textOf(strings.logViewerAllTitle);
    texts.viewerTodayTitle = textOf(strings.logViewerTodayTitle);
    texts.viewerYesterdayTitle = textOf(strings.logViewerYesterdayTitle);
    texts.viewerTitleDateFormat = textOf(strings.logViewerTitleDateFormat);
    texts.viewerShareFileFormat = textOf(strings.logViewerShareFileFormat);
    return texts;
}

std::shared_ptr<const LogTexts> LogTexts::shared() {
    static const auto texts =
        std::make_shared<const LogTexts>(fromStrings(SDKConfig::shared().strings()));
    return texts;
}

}  // namespace sdk
