/*
 * Plain data shared by inheritance, so that tables built on it read the same entries without
 * declaring them twice. Texts are optional, which keeps an absent entry distinct from an empty
 * one, while numbers have no such mark. The area code map is a JSON value held directly, so the
 * full JSON header is needed here rather than the forward declarations. Since member names double
 * as file keys, renaming a member also means changing the file and the field table.
 */
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/config/ModelMapping.h"

namespace sdk {

// The entries that the two tables of the main configuration file share (CoreStringTable and
// UIStyleConfig): loader file names, purchase keys, log formats and level texts, log viewer
// texts, login-method ids and icons, image names. Each entry is read from the file's key of the
// same name; an entry the file lacks stays absent (texts) or 0 (numbers).
struct StringModel {
    // Loader.
    std::optional<std::string> textsFileName;
    std::optional<std::string> listFileName;
    // One text, not a list, so whoever reads it has to split it.
    std::optional<std::string> supportedLanguages;

    // SDK links.
    std::optional<std::string> sdkSchemePrefix;

    // Panel size.
    double panelWidth{};
    // A 0 can mean either a missing entry or a configured 0; the two cannot be told apart here.
    double panelHeight{};

    // Purchases.
    std::optional<std::string> paymentUsernameKey1;
    std::optional<std::string> paymentUsernameKey2;
    std::optional<std::string> paymentUsernameKey3;
    std::optional<std::string> paymentUsernameKey4;
    std::optional<std::string> recordProductIdKey;
    std::optional<std::string> recordOrderKey;
    std::optional<std::string> recordStatusKey;
    std::optional<std::string> recordDateKey;
    std::optional<std::string> recordTransactionIdKey;
    std::optional<std::string> recordRetryCountKey;
    std::optional<std::string> purchaseErrorDomain;

    // Photos.
    std::optional<std::string> photoLibraryUsageKey;

    // Log destinations.
    std::optional<std::string> logQueueNameFormat;
    // The suffixes run 1, 3, 7, 15, 31 and All, not 1 to 6, so a level's text cannot be found by
    // counting positions.
    std::optional<std::string> logLevelName1;
    std::optional<std::string> logLevelName3;
    std::optional<std::string> logLevelName7;
    std::optional<std::string> logLevelName15;
    std::optional<std::string> logLevelName31;
    std::optional<std::string> logLevelNameAll;
    // The colours use the same six suffixes as the names above; keep both sets in step when adding
    // or removing a level.
    std::optional<std::string> logLevelColor1;
    std::optional<std::string> logLevelColor3;
    std::optional<std::string> logLevelColor7;
    std::optional<std::string> logLevelColor15;
    std::optional<std::string> logLevelColor31;
    std::optional<std::string> logLevelColorAll;
    std::optional<std::string> logLineDateFormat;
    std::optional<std::string> consoleLineFormat;
    std::optional<std::string> logLineFormat;
    // Separate from logLineDateFormat, so changing the date in log lines leaves this one as it is.
    std::optional<std::string> logFileDateFormat;
    std::optional<std::string> logUptimeFormat;
    std::optional<std::string> logFileHeaderFormat;

    // Log pretty printer.
    std::optional<std::string> prettyPrinterText1;
    // The number is part of the file key, so closing a gap changes what is read: if text 5 were
    // removed and text 6 renamed to 5, that member would read the old prettyPrinterText5 entry.
    // The thirteen members are told apart by number alone, so check the use before editing one.
    std::optional<std::string> prettyPrinterText2;
    std::optional<std::string> prettyPrinterText3;
    std::optional<std::string> prettyPrinterText4;
    std::optional<std::string> prettyPrinterText5;
    std::optional<std::string> prettyPrinterText6;
    std::optional<std::string> prettyPrinterText7;
    std::optional<std::string> prettyPrinterText8;
    std::optional<std::string> prettyPrinterText9;
    std::optional<std::string> prettyPrinterText10;
    std::optional<std::string> prettyPrinterText11;
    std::optional<std::string> prettyPrinterText12;
    std::optional<std::string> prettyPrinterText13;

    // Request builder.
    std::optional<std::string> requestLogFormat1;
    std::optional<std::string> requestLogFormat2;
    std::optional<std::string> requestLogFormat3;

    // Log viewer.
    std::optional<std::string> logViewerTitle;
    // Like the other viewer texts, this may be absent, so code that shows it must cope with no
    // value.
    std::optional<std::string> logViewerNoLoggerText;
    std::optional<std::string> logViewerEmptyText;
    std::optional<std::string> logViewerNoFilesTitle;
    std::optional<std::string> logViewerNoFilesToShareMessage;
    std::optional<std::string> logViewerOKTitle;
    std::optional<std::string> logViewerShareTitle;
    std::optional<std::string> logViewerShareAllTitle;
    std::optional<std::string> logViewerShareFileFormat;
    std::optional<std::string> logViewerCancelTitle;
    std::optional<std::string> logViewerChooseDateTitle;
    std::optional<std::string> logViewerAllTitle;
    std::optional<std::string> logViewerTodayTitle;
    std::optional<std::string> logViewerYesterdayTitle;
    std::optional<std::string> logViewerTitleDateFormat;

    // Area codes.
    nlohmann::json areaCodeKeyMap;

    // Login methods.
    std::optional<std::string> loginMethodId1;
    // Sits where an id numbered 2 would be: the ids go 1, phoneKey, 3, 4, 5, and there is no
    // loginMethodId2.
    std::optional<std::string> phoneKey;
    std::optional<std::string> loginMethodId3;
    std::optional<std::string> loginMethodId4;
    std::optional<std::string> loginMethodId5;
    std::optional<std::string> channelLoginMethodId;
    // Icons are numbered 1 to 5 without a gap, unlike the ids. The channel login method has an id
    // above but no icon in this group.
    std::optional<std::string> loginMethodIcon1;
    std::optional<std::string> loginMethodIcon2;
    std::optional<std::string> loginMethodIcon3;
    std::optional<std::string> loginMethodIcon4;
    std::optional<std::string> loginMethodIcon5;

    // Images.
    std::optional<std::string> passwordHiddenIconName;
    std::optional<std::string> passwordShownIconName;
    std::optional<std::string> checkboxCheckedImageName;
    std::optional<std::string> checkboxUncheckedImageName;
    std::optional<std::string> floatingBallImageName;
    std::optional<std::string> channelCellBackgroundImageName;
    std::optional<std::string> channelSelectedImageName;
    std::optional<std::string> payChannelIconPlaceholderImageName;
    std::optional<std::string> areaCodeButtonImageName;
    std::optional<std::string> sideImageName;

    // Web page options.
    std::optional<std::string> webPageCompletionKey;

    // Being static, this is not overridden but hidden when a derived struct declares its own
    // fields(), as UIStyleConfig does. Its rows point at StringModel members, and such pointers
    // also work on derived objects, so a derived table can reuse them.
    static const FieldTable<StringModel>& fields();
};

}  // namespace sdk
