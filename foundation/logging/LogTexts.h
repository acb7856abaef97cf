#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/logging/LogLevel.h"

namespace sdk {

struct CoreStringTable;

// Every text that shapes a log line or a pretty-printed value, taken from the configuration in
// one place so that the logging classes never read the tables themselves.
struct LogTexts {
    std::string queueNameFormat;                              // filled with a UUID
    std::array<std::string, LogLevels::kCount> levelNames;    // by LogLevels::indexOf
    std::array<std::string, LogLevels::kCount> levelMarkers;  // by LogLevels::indexOf
    std::string lineDateFormat;
    std::string consoleLineFormat;  // marker, time stamp, message
    std::string lineFormat;         // marker, time stamp, function, line number, message
    std::string fileDateFormat;
    std::string fileHeaderFormat;  // file name
    // What the pretty printer shows.
    struct PrinterTexts {
        std::string nullText;
        std::string noParametersText;
        std::string responseTitle;
        std::string responseLengthFormat;  // code points
        std::string notUtf8Format;         // byte count
        std::string noErrorText;
        std::string errorCodeTitle;
        std::string errorDescriptionTitle;
        std::string entriesFormat;  // entry count, for what lies past the depth limit
        std::string bytesFormat;    // byte count
        std::string truncationMark;
    } printer;
    // Keys whose values never reach a log line in clear, and the text shown instead.
    std::vector<std::string> maskedKeys;
    std::string maskText;
    // What the log viewer shows and how it names days.
    std::string viewerNoLoggerText;
    std::string viewerEmptyText;
    std::string viewerAllTitle;
    std::string viewerTodayTitle;
    std::string viewerYesterdayTitle;
    std::string viewerTitleDateFormat;
    std::string viewerShareFileFormat;  // file name

    // The empty text for a level that is none of the six.
    const std::string& levelName(LogLevel level) const;
    const std::string& levelMarker(LogLevel level) const;

    static LogTexts fromStrings(const CoreStringTable& strings);
    // The texts of the loaded configuration, read once.
    static std::shared_ptr<const LogTexts> shared();
};

}  // namespace sdk
