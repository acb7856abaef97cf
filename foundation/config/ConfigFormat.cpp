/*
 * Fills printf-like patterns with typed arguments and checks patterns against the arguments the
 * code passes. A single scanner, walk(), splits a pattern into literal runs and placeholders for
 * direct formatting, for compiling and for mismatch(), so all three agree on what a placeholder
 * is. Rendering goes by the argument's real kind and not by the conversion letter alone, so a
 * wrong pattern yields readable text instead of a misread value. Compiled keeps the pattern with
 * the scanned segments and shares the rendering code, giving the same output without scanning
 * again.
 */
#include "foundation/config/ConfigFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <map>
#include <vector>

namespace sdk {

namespace {

// Widths and precisions above this are not placeholders but text.
constexpr int kLargestField = 512;

// The flags of a placeholder, as bits.
enum Flag : unsigned {
    kLeftAlign = 1,  // -
    kPlus = 2,       // +
    kSpace = 4,      // ' '
    kAlternate = 8,  // #
    kZeroPad = 16,   // 0
    // Accepted by the parser so that the placeholder stays valid, but not handed on to printf.
    kGrouping = 32,  // '
};

// -1 means that a part was not written, which differs from 0: "%.0f" and "%.f" both have precision
// 0, "%f" has none. `source` is a view into the pattern and lives no longer than the pattern does.
struct Placeholder {
    std::string_view source;  // the whole placeholder as written
    int position = -1;        // 0-based argument index when written as %N$
    unsigned flags = 0;
    int width = -1;
    int precision = -1;
    char conversion = 0;
};

// What a conversion letter shows, named by the letter ConfigFormat::mismatch uses for it.
enum class Shows : char { nothing = 0, object = '@', integer = 'd', floating = 'f' };

// The table is built at compile time and starts out as Shows::nothing, so only the listed letters
// are conversions. The index is cast to unsigned char because a plain char of 0x80 or above may be
// negative.
constexpr auto kShownBy = [] {
    std::array<Shows, 256> table{};
    for (const char c : std::string_view("@s")) {
        table[static_cast<unsigned char>(c)] = Shows::object;
    }
    for (const char c : std::string_view("diouxXc")) {
        table[static_cast<unsigned char>(c)] = Shows::integer;
    }
    for (const char c : std::string_view("fFeEgGaA")) {
        table[static_cast<unsigned char>(c)] = Shows::floating;
    }
    return table;
}();

Shows shownBy(char conversion) {
    return kShownBy[static_cast<unsigned char>(conversion)];
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isConversion(char c) {
    return shownBy(c) != Shows::nothing;
}

unsigned flagOf(char c) {
    switch (c) {
        case '-':
            return kLeftAlign;
        case '+':
            return kPlus;
        case ' ':
            return kSpace;
        case '#':
            return kAlternate;
        case '0':
            return kZeroPad;
        case '\'':
            return kGrouping;
        default:
            return 0;
    }
}

// Reads a decimal number of at most kLargestField; nothing when there is no digit or it is
// too large.
std::optional<int> readNumber(std::string_view text, std::size_t& at) {
    if (at >= text.size() || !isDigit(text[at])) {
        return std::nullopt;
    }
    int value = 0;
    // The limit is tested after each digit, so the value never exceeds 512 * 10 + 9 = 5129 and
    // cannot overflow, however long the digits run. After a failure `at` may stand inside the
    // number, so callers use it only on success.
    while (at < text.size() && isDigit(text[at])) {
        value = value * 10 + (text[at] - '0');
        if (value > kLargestField) {
            return std::nullopt;
        }
        ++at;
    }
    return value;
}

// The length of the length modifier at pattern[at] (hh, ll, h, l, q, z, t, j or L), 0 for none.
std::size_t lengthModifier(std::string_view pattern, std::size_t at) {
    if (at >= pattern.size()) {
        return 0;
    }
    const char c = pattern[at];
    // The doubled form is tested first; otherwise "%lld" would lose just one "l" and the second
    // would be taken for an unknown conversion.
    if ((c == 'h' || c == 'l') && at + 1 < pattern.size() && pattern[at + 1] == c) {
        return 2;
    }
    return std::string_view("hlqztjL").find(c) != std::string_view::npos ? 1 : 0;
}

// Parses the placeholder that starts at pattern[start] == '%'; nothing when none starts there.
std::optional<Placeholder> parsePlaceholder(std::string_view pattern, std::size_t start) {
    Placeholder placeholder;
    std::size_t at = start + 1;
    // Most placeholders are a bare conversion such as "%@": no conversion letter is also a
    // flag, digit or length modifier, so it needs no further reading.
    if (at < pattern.size() && isConversion(pattern[at])) {
        placeholder.conversion = pattern[at];
        placeholder.source = pattern.substr(start, 2);
        return placeholder;
    }
    // Positional argument: digits followed by '$'.
    std::size_t lookahead = at;
    // Read through a separate cursor because digits without "$" belong to the flags and width:
    // "%2$d" gives position 1, while "%05d" comes back to `at` and is read as the zero flag and
    // width 5.
    if (auto number = readNumber(pattern, lookahead);
        number && lookahead < pattern.size() && pattern[lookahead] == '$') {
        // Written positions count from 1, so "%0$d" names no argument and is not a placeholder.
        if (*number == 0) {
            return std::nullopt;
        }
        placeholder.position = *number - 1;
        at = lookahead + 1;
    }
    // Flags may come in any order and may repeat. A leading zero is consumed here, which leaves
    // the width to start at a later digit.
    while (at < pattern.size()) {
        const unsigned flag = flagOf(pattern[at]);
        if (flag == 0) {
            break;
        }
        placeholder.flags |= flag;
        ++at;
    }
    if (at < pattern.size() && isDigit(pattern[at])) {
        auto width = readNumber(pattern, at);
        if (!width) {
            return std::nullopt;
        }
        placeholder.width = *width;
    }
    if (at < pattern.size() && pattern[at] == '.') {
        ++at;
        // A dot without digits means precision 0, as in printf.
        placeholder.precision = 0;
        if (at < pattern.size() && isDigit(pattern[at])) {
            auto precision = readNumber(pattern, at);
            if (!precision) {
                return std::nullopt;
            }
            placeholder.precision = *precision;
        }
    }
    // The modifier is skipped and not stored, because the argument knows its own type: "%ld",
    // "%lld" and "%d" print alike.
    at += lengthModifier(pattern, at);
    if (at >= pattern.size()) {
        return std::nullopt;
    }
    // A space is a flag, so in "100% sure" the part "% s" is a valid placeholder and takes an
    // argument. Text that needs a percent sign has to write "%%".
    if (!isConversion(pattern[at])) {
        return std::nullopt;
    }
    placeholder.conversion = pattern[at];
    placeholder.source = pattern.substr(start, at + 1 - start);
    return placeholder;
}

// Walks the pattern once, in order: literal(text) for each run of literal text, where "%%"
// gives one "%" and a "%" that starts no placeholder stays literal (and is also handed to
// stray(offset)); placeholder(p) for each placeholder.
template <class Literal, class Found, class Stray>
void walk(std::string_view pattern, Literal&& literal, Found&& placeholder, Stray&& stray) {
    // Everything from literalStart up to `at` is text not yet handed out. In "5%% of %@" the first
    // "%" flushes "5%" and moves both to 3; the placeholder at 7 then flushes " of " before it is
    // reported.
    std::size_t literalStart = 0;
    std::size_t at = 0;
    auto flushLiteral = [&](std::size_t upTo) {
        if (upTo > literalStart) {
            literal(pattern.substr(literalStart, upTo - literalStart));
        }
    };
    while ((at = pattern.find('%', at)) != std::string_view::npos) {
        if (at + 1 < pattern.size() && pattern[at + 1] == '%') {
            flushLiteral(at + 1);  // keeps one "%"
            at += 2;
            literalStart = at;
            continue;
        }
        if (const auto found = parsePlaceholder(pattern, at)) {
            flushLiteral(at);
            placeholder(*found);
            // A placeholder's source has at least two characters, so the scan moves forward each
            // time.
            at += found->source.size();
            literalStart = at;
        } else {
            // literalStart stays where it is, so the stray "%" goes out with the text around it.
            stray(at);
            ++at;
        }
    }
    flushLiteral(pattern.size());
}

// Counts the bytes that are not UTF-8 continuation bytes, whose top two bits are 10.
std::size_t codePointCount(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The first `count` code points of the text.
std::string_view codePointPrefix(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((text[i] & 0xC0) != 0x80) {
            // Stops at the lead byte of the first code point too many, so a multi-byte character
            // is not cut in half. A count of 0 gives the empty text.
            if (seen == count) {
                return text.substr(0, i);
            }
            ++seen;
        }
    }
    return text;
}

// Pads what was appended to `out` from `start` on to the placeholder's width, in code points.
void pad(std::string& out, std::size_t start, const Placeholder& placeholder) {
    if (placeholder.width < 0) {
        return;
    }
    // Only the part from `start` on is measured, so text already in `out` does not count. An "é"
    // takes two bytes but one column here: width 3 adds two spaces.
    const std::size_t length = codePointCount(std::string_view(out).substr(start));
    const auto width = static_cast<std::size_t>(placeholder.width);
    if (length >= width) {
        return;
    }
    // Padding is done with spaces even when the zero flag is set; zero padding is left to the
    // numbers that printf prints.
    if (placeholder.flags & kLeftAlign) {
        out.append(width - length, ' ');
    } else {
        out.insert(start, width - length, ' ');
    }
}

void appendObjectText(std::string& out, const FormatArgument& argument,
                      const Placeholder& placeholder) {
    // The text is written straight into `out` and then cut and padded in place. Cutting has to
    // come first: "%5.2s" with "abcd" becomes "ab" and then three spaces and "ab".
    const std::size_t start = out.size();
    argument.appendText(out);
    // Precision shortens "%s" only; "%.2@" shows the whole text.
    if (placeholder.precision >= 0 && placeholder.conversion == 's') {
        out.resize(start + codePointPrefix(std::string_view(out).substr(start),
                                           static_cast<std::size_t>(placeholder.precision))
                               .size());
    }
    pad(out, start, placeholder);
}

// Appends the value as printf prints it under the placeholder's flags, width and precision,
// with the length modifier that matches the value handed to snprintf. The printf format is built
// from the parsed (and therefore bounded) parts; a plain decimal skips printf altogether.
template <class T>
void appendPrinted(std::string& out, const Placeholder& placeholder, std::string_view length,
                   char conversion, T value) {
    if constexpr (std::is_integral_v<T>) {
        // Any flag, width or precision needs printf, even the grouping flag that is dropped later.
        if (placeholder.flags == 0 && placeholder.width < 0 && placeholder.precision < 0 &&
            (conversion == 'd' || conversion == 'u')) {
            // A 64-bit number takes at most 20 characters, sign included, so to_chars() cannot run
            // out of room.
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
            out.append(digits, end);
            return;
        }
    }
    // The longest format is "%", five flags, three digits of width, a dot, three digits of
    // precision, "ll", the conversion and the final zero: 17 characters. A larger kLargestField or
    // more flags would have to be checked against these 32.
    char printfFormat[32];
    char* at = printfFormat;
    *at++ = '%';
    // "#" is defined for octal, hex and floating-point conversions only; grouping is not ours.
    const bool alternateForm =
        std::string_view("oxXfFeEgGaA").find(conversion) != std::string_view::npos;
    // Each flag is written at most once and in a fixed order, however often the pattern repeats
    // it; this keeps the format's length bounded.
    for (const auto& [flag, letter] :
         {std::pair{kLeftAlign, '-'}, std::pair{kPlus, '+'}, std::pair{kSpace, ' '},
          std::pair{kAlternate, '#'}, std::pair{kZeroPad, '0'}}) {
        if ((placeholder.flags & flag) && (flag != kAlternate || alternateForm)) {
            *at++ = letter;
        }
    }
    if (placeholder.width >= 0) {
        at = std::to_chars(at, printfFormat + sizeof printfFormat, placeholder.width).ptr;
    }
    if (placeholder.precision >= 0) {
        *at++ = '.';
        at = std::to_chars(at, printfFormat + sizeof printfFormat, placeholder.precision).ptr;
    }
    at = std::copy(length.begin(), length.end(), at);
    *at++ = conversion;
    *at = '\0';
    // This gives 1088 bytes. The longest output is a "%f" of the largest double with precision
    // 512: a sign, 309 digits, a dot and 512 decimals, 823 characters.
    char buffer[kLargestField * 2 + 64];
    const int written = std::snprintf(buffer, sizeof buffer, printfFormat, value);
    if (written > 0) {
        // snprintf() returns the length it wanted to write, which may exceed the buffer, so the
        // count is capped. A negative result, its error signal, appends nothing.
        out.append(buffer, std::min(static_cast<std::size_t>(written), sizeof buffer - 1));
    }
}

void appendCharacter(std::string& out, std::uint64_t codePoint) {
    // Surrogates and values beyond the last code point have no valid UTF-8 form, so the
    // replacement character keeps the output well-formed.
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        out += "\xEF\xBF\xBD";  // U+FFFD
        return;
    }
    const auto c = static_cast<std::uint32_t>(codePoint);
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendInteger(std::string& out, const FormatArgument& argument,
                   const Placeholder& placeholder) {
    const auto& value = argument.value();
    const char conversion = placeholder.conversion;
    // Character output bypasses printf, whose "%c" writes a single byte; here the number is a code
    // point and is padded as one column.
    if (conversion == 'c') {
        const std::size_t start = out.size();
        if (const auto* number = std::get_if<std::int64_t>(&value)) {
            appendCharacter(out, *number < 0 ? 0xFFFD : static_cast<std::uint64_t>(*number));
        } else {
            appendCharacter(out, std::get<std::uint64_t>(value));
        }
        pad(out, start, placeholder);
        return;
    }
    const bool isSigned = conversion == 'd' || conversion == 'i';
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        // A negative number for an unsigned conversion keeps its sign: readable, not wrapped.
        if (isSigned || (*number < 0 && conversion == 'u')) {
            appendPrinted(out, placeholder, "ll", 'd', static_cast<long long>(*number));
        } else {
            // For hex and octal a negative number shows its 64-bit two's complement: -1 under "%x"
            // gives sixteen "f".
            appendPrinted(out, placeholder, "ll", conversion,
                          static_cast<unsigned long long>(*number));
        }
        return;
    }
    // A value held as unsigned is printed with "u" even under "%d", so 9223372036854775808 does
    // not turn negative.
    appendPrinted(out, placeholder, "ll", isSigned ? 'u' : conversion,
                  static_cast<unsigned long long>(std::get<std::uint64_t>(value)));
}

// The fallback for an argument whose kind does not suit the conversion: its own text, padded to
// the width, with the precision ignored.
void appendPaddedText(std::string& out, const FormatArgument& argument,
                      const Placeholder& placeholder) {
    const std::size_t start = out.size();
    argument.appendText(out);
    pad(out, start, placeholder);
}

void appendRendered(std::string& out, const Placeholder& placeholder,
                    const FormatArgument& argument) {
    const char conversion = placeholder.conversion;
    const Shows shows = shownBy(conversion);
    if (shows == Shows::object) {
        appendObjectText(out, argument, placeholder);
        return;
    }
    const auto kind = argument.kind();
    // A number conversion is applied to integers only. A floating-point argument under "%d" is
    // shown as its own text and not truncated.
    if (shows == Shows::integer) {
        if (kind == FormatArgument::Kind::integer) {
            appendInteger(out, argument, placeholder);
        } else {
            appendPaddedText(out, argument, placeholder);
        }
        return;
    }
    // A floating-point conversion.
    const auto& value = argument.value();
    switch (kind) {
        case FormatArgument::Kind::floating:
            appendPrinted(out, placeholder, "", conversion, std::get<double>(value));
            return;
        case FormatArgument::Kind::integer:
            // Integers are converted, so 3 under "%f" prints as 3.000000. Beyond 2^53 the
            // conversion to double may round.
            if (const auto* number = std::get_if<std::int64_t>(&value)) {
                appendPrinted(out, placeholder, "", conversion, static_cast<double>(*number));
            } else {
                appendPrinted(out, placeholder, "", conversion,
                              static_cast<double>(std::get<std::uint64_t>(value)));
            }
            return;
        case FormatArgument::Kind::object:
            break;
    }
    appendPaddedText(out, argument, placeholder);
}

// The argument a placeholder shows: its position, else the one after the previous placeholder's.
std::size_t argumentIndex(const Placeholder& placeholder, std::size_t& next) {
    // A written position does not advance `next`: in "%2$@ %@" the first shows argument 2 and the
    // second shows argument 1.
    return placeholder.position >= 0 ? static_cast<std::size_t>(placeholder.position) : next++;
}

// The argument filled in, or the placeholder as written when there is no such argument.
void appendFilled(std::string& out, const Placeholder& placeholder, std::string_view source,
                  std::size_t index, std::span<const FormatArgument> arguments) {
    if (index < arguments.size()) {
        appendRendered(out, placeholder, arguments[index]);
    } else {
        // With too few arguments the placeholder stays visible in the output, and nothing is read
        // past the end of the span.
        out += source;
    }
}

}  // namespace

std::string ConfigFormat::format(std::string_view pattern,
                                 std::span<const FormatArgument> arguments) {
    std::string out;
    // A rough guess of 16 bytes per argument to save reallocations; longer texts still fit, since
    // the string grows.
    out.reserve(pattern.size() + 16 * arguments.size());
    appendFormatted(out, pattern, arguments);
    return out;
}

void ConfigFormat::appendFormatted(std::string& out, std::string_view pattern,
                                   std::span<const FormatArgument> arguments) {
    std::size_t next = 0;
    walk(
        pattern, [&](std::string_view text) { out += text; },
        [&](const Placeholder& placeholder) {
            appendFilled(out, placeholder, placeholder.source, argumentIndex(placeholder, next),
                         arguments);
        },
        [](std::size_t) {});
}

// A run of literal text or a placeholder, as offsets into the kept pattern (its source when it
// is a placeholder), with the argument a placeholder shows.
struct ConfigFormat::Compiled::Segment {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::optional<Placeholder> placeholder;
    // Settled when the pattern is compiled, so formatting does not have to count arguments. It
    // means nothing for a literal segment.
    std::size_t argument = 0;
};

ConfigFormat::Compiled::Compiled(std::string_view pattern) : pattern_(pattern) {
    // The walk runs over the member's own copy and not over the parameter: the offsets are pointer
    // differences, valid only because every view that walk() hands out lies inside this text.
    const std::string_view kept(pattern_);
    const auto offsetOf = [&](std::string_view part) {
        return static_cast<std::size_t>(part.data() - kept.data());
    };
    std::size_t next = 0;
    walk(
        kept,
        [&](std::string_view text) {
            segments_.push_back({offsetOf(text), text.size(), std::nullopt, 0});
        },
        [&](const Placeholder& placeholder) {
            // The offsets name the source: a view would not survive moving the pattern.
            Placeholder stored = placeholder;
            // Cleared so that no view into pattern_ is stored; a moved short string keeps its
            // characters inside the object, and the view would dangle.
            stored.source = {};
            segments_.push_back({offsetOf(placeholder.source), placeholder.source.size(), stored,
                                 argumentIndex(placeholder, next)});
        },
        [](std::size_t) {});
}

// These are defined here because Segment is complete only in this file, and destroying or moving
// the vector of segments needs the complete type.
ConfigFormat::Compiled::~Compiled() = default;
ConfigFormat::Compiled::Compiled(Compiled&&) noexcept = default;
ConfigFormat::Compiled& ConfigFormat::Compiled::operator=(Compiled&&) noexcept = default;

std::string ConfigFormat::Compiled::format(std::span<const FormatArgument> arguments) const {
    std::string out;
    out.reserve(pattern_.size() + 16 * arguments.size());
    appendFormatted(out, arguments);
    return out;
}

void ConfigFormat::Compiled::appendFormatted(std::string& out,
                                             std::span<const FormatArgument> arguments) const {
    for (const Segment& segment : segments_) {
        // Rebuilt on each call from the current pattern_, which keeps segments valid after a move.
        // For a placeholder this text is what appears when its argument is missing.
        const std::string_view text(pattern_.data() + segment.offset, segment.length);
        if (segment.placeholder) {
            appendFilled(out, *segment.placeholder, text, segment.argument, arguments);
        } else {
            out += text;
        }
    }
}

// Stricter than format(): a kind that formatting would show as plain text is an error here. The
// pattern "%@: %d" fits the kinds "@d"; "%d" with the kinds "@" gives a message that it wants 'd'.
// Nothing is returned when all fits.
std::optional<std::string> ConfigFormat::mismatch(std::string_view pattern,
                                                  std::string_view kinds) {
    std::optional<std::size_t> stray;
    std::vector<Placeholder> placeholders;
    walk(
        pattern, [](std::string_view) {},
        [&](const Placeholder& placeholder) { placeholders.push_back(placeholder); },
        [&](std::size_t offset) {
            // Only the first stray "%" is kept, and it is reported before any placeholder is
            // checked, because it may have shifted the meaning of what follows.
            if (!stray) {
                stray = offset;
            }
        });
    if (stray) {
        return "a \"%\" at offset " + std::to_string(*stray) +
               " starts no placeholder (write \"%%\" for a percent sign)";
    }
    std::map<std::size_t, char> wanted;
    std::size_t next = 0;
    for (const Placeholder& placeholder : placeholders) {
        const std::size_t index = argumentIndex(placeholder, next);
        const char letter = static_cast<char>(shownBy(placeholder.conversion));
        const std::string where = "placeholder \"" + std::string(placeholder.source) + "\"";
        // Tested before kinds[index] is read, since indexing a view past its end is undefined.
        if (index >= kinds.size()) {
            return where + " has no argument: the code passes " + std::to_string(kinds.size());
        }
        if (kinds[index] != letter) {
            return where + " wants '" + letter + "' but argument " + std::to_string(index + 1) +
                   " is '" + kinds[index] + "'";
        }
        // Serves as the set of arguments shown. Two placeholders may show the same argument, as in
        // "%1$@ %1$@", and each has its kind checked on its own.
        wanted[index] = letter;
    }
    // An argument that no placeholder shows is an error as well, so a pattern cannot drop a value
    // unnoticed.
    for (std::size_t index = 0; index < kinds.size(); ++index) {
        if (!wanted.contains(index)) {
            return "argument " + std::to_string(index + 1) + " ('" + kinds[index] +
                   "') is not shown by any placeholder";
        }
    }
    return std::nullopt;
}

}  // namespace sdk
