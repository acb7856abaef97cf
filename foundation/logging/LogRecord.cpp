#include "foundation/logging/LogRecord.h"

#include "foundation/config/ConfigFormat.h"

namespace sdk {

LogRecord::LogRecord(LogLevel level, std::string message)
    : level(level), message_(std::move(message)) {}

LogRecord::LogRecord(LogLevel level, std::string_view format, std::size_t argumentCount)
    : level(level), hasFormat_(true), built_(false) {
    format_.assign(format);
    arguments_.reserve(argumentCount);
}

const std::string& LogRecord::message() const {
    std::lock_guard lock(building_);
    if (!built_) {
        message_ = ConfigFormat::format(format_, arguments_);
        built_ = true;
    }
    return message_;
}

void LogRecord::appendMessage(std::string& out) const {
    if (hasFormat_) {
        ConfigFormat::appendFormatted(out, format_, arguments_);
    } else {
        out += message_;
    }
}

}  // namespace sdk
