#include "foundation/logging/LogRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/config/ConfigFormat.h"

namespace {

using sdk::FormatArgument;
using sdk::LogRecord;

TEST(LogRecordTest, AppendedMessageIsTheBuiltMessageAfterWhatTheBufferHeld) {
    struct Case {
        std::string format;
        std::vector<FormatArgument> arguments;
    };
    const std::vector<Case> cases = {
        {"plain text", {}},
        {"request %@ answered in %d ms with status %@", {"init", 42, "ok"}},
        // Padding inserted in front of a text must land after the buffer's earlier contents.
        {"[%8@] [%-8@]", {"right", "left"}},
        {"%2$@ before %1$@", {"first", "second"}},
        {"missing %@ and %@", {"one"}},
        {"", {}},
    };
    for (const auto& testCase : cases) {
        LogRecord record(0, testCase.format, testCase.arguments.size());
        for (const auto& argument : testCase.arguments) {
            record.addArgument(argument);
        }
        const std::string expected = sdk::ConfigFormat::format(testCase.format, testCase.arguments);
        std::string out = "earlier line|";
        record.appendMessage(out);
        EXPECT_EQ(out, "earlier line|" + expected) << testCase.format;
        // Building the kept message first changes nothing.
        EXPECT_EQ(record.message(), expected) << testCase.format;
        out = "again|";
        record.appendMessage(out);
        EXPECT_EQ(out, "again|" + expected) << testCase.format;
    }
}

TEST(LogRecordTest, AppendedMessageOfABuiltMessageIsThatMessageAsItIs) {
    // Placeholders in a message handed in whole are its own text, never filled.
    const LogRecord record(0, std::string("50% of %@ done"));
    std::string out = "> ";
    record.appendMessage(out);
    EXPECT_EQ(out, "> 50% of %@ done");
}

}  // namespace
