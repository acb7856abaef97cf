#include "foundation/config/ConfigFormat.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace sdk {
namespace {

struct FormatCase {
    std::string pattern;
    std::vector<FormatArgument> arguments;
    std::string expected;
};

// Filled at once and through the compiled form, which is moved first so that nothing it keeps
// points into a pattern that moved.
void expectEachFills(const std::vector<FormatCase>& cases) {
    for (const FormatCase& c : cases) {
        EXPECT_EQ(ConfigFormat::format(c.pattern, c.arguments), c.expected) << c.pattern;
        ConfigFormat::Compiled compiled(c.pattern);
        const ConfigFormat::Compiled moved = std::move(compiled);
        EXPECT_EQ(moved.format(c.arguments), c.expected) << "compiled " << c.pattern;
        EXPECT_EQ(moved.format(c.arguments), c.expected) << "compiled again " << c.pattern;
    }
}

TEST(ConfigFormatTest, FillsThePlaceholdersTheTablesUse) {
    const nlohmann::json dictionary = {{"a", 1}};
    const std::vector<FormatCase> cases = {
        {"%@ (%ld)", {"Network down", -30001L}, "Network down (-30001)"},
        {"?sign=%@", {"0123abcd"}, "?sign=0123abcd"},
        {"%@ %@ [%@:%@] %@", {"[I]", "12:00", "login", "42", "done"}, "[I] 12:00 [login:42] done"},
        {"%lu of %lu", {std::size_t{3}, std::size_t{10}}, "3 of 10"},
        {"%d%%", {75}, "75%"},
        {"100%% sure", {}, "100% sure"},
        {"%i|%u|%x|%X|%o|%#x", {-5, 7u, 255, 255, 8, 255}, "-5|7|ff|FF|10|0xff"},
        {"%05d|%-4d|%+d", {42, 7, 3}, "00042|7   |+3"},
        {"%.2f|%g|%e", {3.14159, 0.5, 1500.0}, "3.14|0.5|1.500000e+03"},
        {"%s and %@", {"text", "object"}, "text and object"},
        {"%.3s|%5@|%-5@|", {"abcdef", "ab", "cd"}, "abc|   ab|cd   |"},
        {"%c%c", {72, 0x4E2D}, "H\xE4\xB8\xAD"},
        {"%2$@ %1$@", {"world", "hello"}, "hello world"},
        {"%lld %llu %zd %zu %hd %qd",
         {-1LL, ULLONG_MAX, 5L, 6ul, 7, 8LL},
         "-1 18446744073709551615 5 6 7 8"},
        {"push %@: %@", {"news", dictionary}, "push news: {\"a\":1}"},
        {"%@ / %@ / %@", {true, 2.5, std::optional<std::string>()}, "1 / 2.5 / (null)"},
        {"no placeholders", {"extra"}, "no placeholders"},
        {"", {}, ""},
    };
    expectEachFills(cases);
}

TEST(ConfigFormatTest, MismatchedTextStaysReadable) {
    const std::vector<FormatCase> cases = {
        // Missing arguments keep their placeholder as written.
        {"%@ (%ld)", {"only text"}, "only text (%ld)"},
        {"%@ %@ %@", {}, "%@ %@ %@"},
        {"%3$@", {"a"}, "%3$@"},
        // Arguments of another kind show in their natural form.
        {"code %d", {"not a number"}, "code not a number"},
        {"%@", {42}, "42"},
        {"%.1f", {3}, "3.0"},
        {"%d", {2.5}, "2.5"},
        {"%lu", {-7}, "-7"},
        {"%s", {nlohmann::json::array({1, 2})}, "[1,2]"},
        // Text that starts no placeholder stays text.
        {"50% off %", {}, "50% off %"},
        {"%y%k%", {1}, "%y%k%"},
        {"%0$@", {"a"}, "%0$@"},
        {"%*d", {5, 6}, "%*d"},
        // Fields too wide are not placeholders: no giant allocation.
        {"%99999999999d", {1}, "%99999999999d"},
        {"%.99999999999f", {1.0}, "%.99999999999f"},
        {"%513d", {1}, "%513d"},
        // Flags that printf leaves undefined for a conversion are dropped.
        {"%#d|%#@", {5, "x"}, "5|x"},
        {"%c", {-1}, "\xEF\xBF\xBD"},
        {"%c", {0x110000}, "\xEF\xBF\xBD"},
    };
    expectEachFills(cases);
}

TEST(ConfigFormatTest, WideFieldsWithinTheLimitAreFilledCompletely) {
    const std::string wide = ConfigFormat::format("%512d|%.512f", {1, 1e300});
    EXPECT_EQ(wide.find('|'), 512u);
    EXPECT_EQ(wide.substr(0, 511), std::string(511, ' '));
    EXPECT_EQ(wide.size() - wide.find('.') - 1, 512u);  // 512 decimals after 1e300's digits
}

struct FitCase {
    std::string pattern;
    std::string kinds;
    bool fits;
};

TEST(ConfigFormatTest, TellsWhetherAFormatTakesTheArgumentsTheCodePasses) {
    const std::vector<FitCase> cases = {
        {"%@ (%ld)", "@d", true},   {"%@ (%ld)", "@", false},  // placeholder without argument
        {"%@", "@d", false},                                   // argument not shown
        {"%ld %@", "@d", false},                               // order swapped
        {"%2$ld %1$@", "@d", true},                            // positional
        {"%@ %1$@", "@", true},                                // one argument shown twice
        {"%.2f", "f", true},        {"%d", "f", false},       {"%s", "@", true},
        {"100%% done", "", true},   {"100% done", "", false},  // stray percent sign
        {"text", "", true},         {"text", "d", false},
    };
    for (const FitCase& c : cases) {
        const auto mismatch = ConfigFormat::mismatch(c.pattern, c.kinds);
        EXPECT_EQ(!mismatch.has_value(), c.fits)
            << c.pattern << " with '" << c.kinds << "': " << mismatch.value_or("fits");
    }
}

}  // namespace
}  // namespace sdk
