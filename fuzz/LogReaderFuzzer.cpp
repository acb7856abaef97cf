// The reader of the scrambled day files: a date pattern, a file name and a file's content come
// from the input (one line each, the rest the content). Any of them reads without fault; a file
// reads as its lines do, and every line read back scrambles and reads back as itself; and a day
// file's name reads as the day it names.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/logging/DateFormatter.h"
#include "foundation/logging/LineScrambler.h"
#include "fuzz/FuzzSupport.h"

namespace {

using sdk::DateFormatter;
using sdk::LineScrambler;

// The first line of `rest`, which then holds what follows it.
std::string_view takeLine(std::string_view& rest) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return line;
}

void readDates(std::string_view pattern, std::string_view fileName) {
    static const DateFormatter fileNames("yyyy-MM-dd", DateFormatter::Zone::utc);
    if (const auto day = fileNames.parse(fileName)) {
        fuzzing::require(fileNames.format(*day) == fileName, "a day file's name reads as its day");
    }
    const DateFormatter formatter(pattern, DateFormatter::Zone::utc);
    const auto date = formatter.parse(fileName);
    formatter.format(date.value_or(std::chrono::system_clock::time_point()));
}

void readContent(std::string_view content) {
    static LineScrambler scrambler;
    const LineScrambler::UnscrambledText read = LineScrambler::unscrambledText(content);
    // The same, line by line.
    std::string text;
    std::size_t badLines = 0;
    std::string_view rest = content;
    while (rest.find('\n') != std::string_view::npos) {
        const auto line = LineScrambler::unscrambled(takeLine(rest));
        if (!line) {
            ++badLines;
            continue;
        }
        text += *line + '\n';
        const auto stored = scrambler.scrambled(*line);
        fuzzing::require(stored && LineScrambler::unscrambled(*stored) == *line,
                         "a line read back scrambles and reads back as itself");
    }
    fuzzing::require(
        read.text == text && read.badLines == badLines && read.unfinished == !rest.empty(),
        "a file reads as its lines do");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest = fuzzing::textOf({data, size});
    const std::string_view pattern = takeLine(rest);
    const std::string_view fileName = takeLine(rest);
    readDates(pattern, fileName);
    readContent(rest);
    return 0;
}
