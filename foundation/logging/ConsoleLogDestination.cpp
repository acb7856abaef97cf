#include "foundation/logging/ConsoleLogDestination.h"

#include "foundation/config/ConfigFormat.h"

namespace sdk {

ConsoleLogDestination::ConsoleLogDestination(ConstructionKey key,
                                             std::shared_ptr<const LogTexts> texts,
                                             std::FILE* stream)
    : LogDestination(key, std::move(texts)), stream_(stream) {}

std::string ConsoleLogDestination::send(const LogRecord& record) {
    std::string line =
        ConfigFormat::format(texts().consoleLineFormat,
                             {markerForLevel(record.level), timeStamp(record), record.message()});
    // One write per line, so lines of several processes sharing the stream do not interleave.
    std::string output = line + '\n';
    std::fwrite(output.data(), 1, output.size(), stream_);
    std::fflush(stream_);
    return line;
}

}  // namespace sdk
