#include "foundation/logging/DateFormatter.h"

#include <gtest/gtest.h>

namespace {

using sdk::DateFormatter;
using namespace std::chrono;

// 2026-03-04 05:06:07.089 UTC
const DateFormatter::TimePoint kMoment = sys_days{year{2026} / March / 4} + 5h + 6min + 7s + 89ms;

TEST(DateFormatterTest, FormatsPatterns) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"yyyy-MM-dd HH:mm:ss.SSS", "2026-03-04 05:06:07.089"},
        {"yyyy-MM-dd", "2026-03-04"},
        {"d MMM yyyy", "4 Mar 2026"},
        {"d MMMM yy", "4 March 26"},
        {"'day' d 'at' H:m", "day 4 at 5:6"},
        {"HH'h''s'", "05h's"},
        {"S", "0"},
    };
    for (const auto& [pattern, expected] : cases) {
        EXPECT_EQ(DateFormatter(pattern, DateFormatter::Zone::utc).format(kMoment), expected)
            << pattern;
    }
}

TEST(DateFormatterTest, DatesFormattedInARowMatchEachFormattedAlone) {
    // Within a second, into the next, back to an earlier one, across midnight and a month.
    const DateFormatter::TimePoint midnight = sys_days{year{2026} / March / 31} + 24h;
    const std::vector<DateFormatter::TimePoint> dates = {
        kMoment,        kMoment + 1ms,        kMoment + 910ms,  kMoment + 911ms,
        kMoment + 1s,   kMoment - 5s,         midnight - 1ms,   midnight,
        midnight + 1ms, midnight - 2ms + 24h, kMoment - 1000ms, kMoment,
    };
    for (const auto zone : {DateFormatter::Zone::utc, DateFormatter::Zone::local}) {
        for (const char* pattern : {"yyyy-MM-dd HH:mm:ss.SSS", "d MMMM yy H:m:s S", "SSSSS"}) {
            const DateFormatter formatter(pattern, zone);
            DateFormatter::RecentSecond recent;
            std::string out;
            std::string expected;
            for (const auto date : dates) {
                formatter.appendFormatted(out, date, recent);
                out += '|';
                expected += formatter.format(date) + '|';
            }
            EXPECT_EQ(out, expected) << pattern;
        }
    }
    EXPECT_EQ(DateFormatter("ss.SSSSS", DateFormatter::Zone::utc).format(kMoment), "07.08900");
}

TEST(DateFormatterTest, ParsesWhatItFormatsAndRefusesTheRest) {
    const DateFormatter full("yyyy-MM-dd HH:mm:ss.SSS", DateFormatter::Zone::utc);
    EXPECT_EQ(full.parse("2026-03-04 05:06:07.089"), kMoment);
    const DateFormatter day("yyyy-MM-dd", DateFormatter::Zone::utc);
    EXPECT_EQ(day.parse("2026-03-04"), sys_days{year{2026} / March / 4});
    EXPECT_EQ(DateFormatter("d MMM yyyy", DateFormatter::Zone::utc).parse("4 Mar 2026"),
              sys_days{year{2026} / March / 4});
    for (const char* text :
         {"2026-02-30", "2026-13-01", "2026-3-04", "2026-03-04x", "notes", "", "2026-03"}) {
        EXPECT_FALSE(day.parse(text)) << text;
    }
    // The last day a time point can hold, and days past it, which once wrapped to 1742.
    EXPECT_EQ(day.parse("2262-04-10"), sys_days{year{2262} / April / 10});
    for (const char* text : {"2262-04-12", "2326-01-01", "9999-12-31"}) {
        EXPECT_FALSE(day.parse(text)) << text;
    }
    // A field of 19 or more letters reads that many digits: too large for any date, refused
    // before the number overflows.
    for (const std::string letters : {"yyyyyyyyyyyyyyyyyyy", "ddddddddddddddddddddddddd"}) {
        const std::string text(letters.size(), '9');
        EXPECT_FALSE(DateFormatter(letters, DateFormatter::Zone::utc).parse(text)) << letters;
    }
    EXPECT_EQ(DateFormatter(std::string(19, 'd'), DateFormatter::Zone::utc)
                  .parse(std::string(18, '0') + "4"),
              sys_days{year{1970} / January / 4});
    // The local zone round-trips too.
    const DateFormatter local("yyyy-MM-dd HH:mm:ss.SSS");
    EXPECT_EQ(local.parse(local.format(kMoment)), kMoment);
}

}  // namespace
