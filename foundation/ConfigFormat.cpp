#include "foundation/ConfigFormat.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace sdk {

namespace {

// Widths and precisions above this are not placeholders but text.
constexpr int kLargestField = 512;

struct Placeholder {
    std::string_view source;  // the whole placeholder as written
    int position = -1;        // 0-based argument index when written as %N$
    std::string flags;
    int width = -1;
    int precision = -1;
    char conversion = 0;
};

// One piece of a parsed pattern: literal text, or a placeholder.
struct Piece {
    std::string_view text;
    std::optional<Placeholder> placeholder;
};

constexpr std::string_view kIntegerConversions = "diouxXc";
constexpr std::string_view kDoubleConversions = "fFeEgGaA";
constexpr std::string_view kObjectConversions = "@s";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a decimal number of at most kLargestField; nothing when there is no digit or it is
// too large.
std::optional<int> readNumber(std::string_view text, std::size_t& at) {
    if (at >= text.size() || !isDigit(text[at])) {
        return std::nullopt;
    }
    int value = 0;
    while (at < text.size() && isDigit(text[at])) {
        value = value * 10 + (text[at] - '0');
        if (value > kLargestField) {
            return std::nullopt;
        }
        ++at;
    }
    return value;
}

// Parses the placeholder that starts at pattern[start] == '%'; nothing when none starts there.
std::optional<Placeholder> parsePlaceholder(std::string_view pattern, std::size_t start,
                                            std::size_t& end) {
    Placeholder placeholder;
    std::size_t at = start + 1;
    // Positional argument: digits followed by '$'.
    std::size_t lookahead = at;
    if (auto number = readNumber(pattern, lookahead);
        number && lookahead < pattern.size() && pattern[lookahead] == '$') {
        if (*number == 0) {
            return std::nullopt;
        }
        placeholder.position = *number - 1;
        at = lookahead + 1;
    }
    while (at < pattern.size() &&
           std::string_view("-+ #0'").find(pattern[at]) != std::string_view::npos) {
        placeholder.flags += pattern[at];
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
        placeholder.precision = 0;
        if (at < pattern.size() && isDigit(pattern[at])) {
            auto precision = readNumber(pattern, at);
            if (!precision) {
                return std::nullopt;
            }
            placeholder.precision = *precision;
        }
    }
    for (std::string_view length : {"hh", "ll", "h", "l", "q", "z", "t", "j", "L"}) {
        if (pattern.substr(at, length.size()) == length) {
            at += length.size();
            break;
        }
    }
    if (at >= pattern.size()) {
        return std::nullopt;
    }
    const char conversion = pattern[at];
    if (kIntegerConversions.find(conversion) == std::string_view::npos &&
        kDoubleConversions.find(conversion) == std::string_view::npos &&
        kObjectConversions.find(conversion) == std::string_view::npos) {
        return std::nullopt;
    }
    placeholder.conversion = conversion;
    end = at + 1;
    placeholder.source = pattern.substr(start, end - start);
    return placeholder;
}

// The pattern as literal pieces and placeholders. "%%" becomes a literal "%"; a "%" that
// starts no placeholder is literal too and is reported through `stray`.
std::vector<Piece> parse(std::string_view pattern, std::vector<std::size_t>* stray = nullptr) {
    std::vector<Piece> pieces;
    std::size_t literalStart = 0;
    std::size_t at = 0;
    auto flushLiteral = [&](std::size_t upTo) {
        if (upTo > literalStart) {
            pieces.push_back({pattern.substr(literalStart, upTo - literalStart), std::nullopt});
        }
    };
    while ((at = pattern.find('%', at)) != std::string_view::npos) {
        if (at + 1 < pattern.size() && pattern[at + 1] == '%') {
            flushLiteral(at + 1);  // keeps one "%"
            at += 2;
            literalStart = at;
            continue;
        }
        std::size_t end = 0;
        if (auto placeholder = parsePlaceholder(pattern, at, end)) {
            flushLiteral(at);
            pieces.push_back({placeholder->source, std::move(placeholder)});
            at = end;
            literalStart = at;
        } else {
            if (stray) {
                stray->push_back(at);
            }
            ++at;
        }
    }
    flushLiteral(pattern.size());
    return pieces;
}

std::size_t codePointCount(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The first `count` code points of the text.
std::string_view codePointPrefix(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((text[i] & 0xC0) != 0x80) {
            if (seen == count) {
                return text.substr(0, i);
            }
            ++seen;
        }
    }
    return text;
}

std::string padded(std::string text, const Placeholder& placeholder) {
    if (placeholder.width < 0) {
        return text;
    }
    const std::size_t length = codePointCount(text);
    const auto width = static_cast<std::size_t>(placeholder.width);
    if (length >= width) {
        return text;
    }
    const std::string padding(width - length, ' ');
    const bool left = placeholder.flags.find('-') != std::string::npos;
    return left ? text + padding : padding + text;
}

std::string objectText(const FormatArgument& argument, const Placeholder& placeholder) {
    std::string text = argument.text();
    if (placeholder.precision >= 0 && placeholder.conversion == 's') {
        text = std::string(codePointPrefix(text, static_cast<std::size_t>(placeholder.precision)));
    }
    return padded(std::move(text), placeholder);
}

// A printf conversion spec built from the parsed (and therefore bounded) parts, with the
// length modifier that matches the value handed to snprintf.
std::string numberSpec(const Placeholder& placeholder, std::string_view length, char conversion) {
    std::string spec = "%";
    // "#" is defined for octal, hex and floating-point conversions only; grouping is not ours.
    const bool alternateForm =
        std::string_view("oxXfFeEgGaA").find(conversion) != std::string_view::npos;
    for (char flag : placeholder.flags) {
        if (flag != '\'' && (flag != '#' || alternateForm)) {
            spec += flag;
        }
    }
    if (placeholder.width >= 0) {
        spec += std::to_string(placeholder.width);
    }
    if (placeholder.precision >= 0) {
        spec += '.' + std::to_string(placeholder.precision);
    }
    spec += length;
    spec += conversion;
    return spec;
}

template <class T>
std::string printed(const std::string& spec, T value) {
    char buffer[kLargestField * 2 + 64];
    const int written = std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
    if (written < 0) {
        return {};
    }
    return std::string(buffer, std::min(static_cast<std::size_t>(written), sizeof buffer - 1));
}

std::string characterText(std::uint64_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return "\xEF\xBF\xBD";  // U+FFFD
    }
    std::string out;
    const auto c = static_cast<std::uint32_t>(codePoint);
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::string integerText(const FormatArgument& argument, const Placeholder& placeholder) {
    const auto& value = argument.value();
    const char conversion = placeholder.conversion;
    if (conversion == 'c') {
        if (const auto* number = std::get_if<std::int64_t>(&value)) {
            return padded(*number < 0 ? characterText(0xFFFD) : characterText(*number),
                          placeholder);
        }
        return padded(characterText(std::get<std::uint64_t>(value)), placeholder);
    }
    const bool isSigned = conversion == 'd' || conversion == 'i';
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        // A negative number for an unsigned conversion keeps its sign: readable, not wrapped.
        if (isSigned || (*number < 0 && conversion == 'u')) {
            return printed(numberSpec(placeholder, "ll", 'd'), static_cast<long long>(*number));
        }
        return printed(numberSpec(placeholder, "ll", conversion),
                       static_cast<unsigned long long>(*number));
    }
    const auto number = std::get<std::uint64_t>(value);
    return printed(numberSpec(placeholder, "ll", isSigned ? 'u' : conversion),
                   static_cast<unsigned long long>(number));
}

std::string doubleText(double number, const Placeholder& placeholder) {
    return printed(numberSpec(placeholder, "", placeholder.conversion), number);
}

std::string rendered(const Placeholder& placeholder, const FormatArgument& argument) {
    const char conversion = placeholder.conversion;
    if (kObjectConversions.find(conversion) != std::string_view::npos) {
        return objectText(argument, placeholder);
    }
    const auto kind = argument.kind();
    if (kIntegerConversions.find(conversion) != std::string_view::npos) {
        return kind == FormatArgument::Kind::Integer ? integerText(argument, placeholder)
                                                     : padded(argument.text(), placeholder);
    }
    // A floating-point conversion.
    switch (kind) {
        case FormatArgument::Kind::Double:
            return doubleText(std::get<double>(argument.value()), placeholder);
        case FormatArgument::Kind::Integer:
            if (const auto* number = std::get_if<std::int64_t>(&argument.value())) {
                return doubleText(static_cast<double>(*number), placeholder);
            }
            return doubleText(static_cast<double>(std::get<std::uint64_t>(argument.value())),
                              placeholder);
        case FormatArgument::Kind::Object:
            break;
    }
    return padded(argument.text(), placeholder);
}

char kindLetter(char conversion) {
    if (kObjectConversions.find(conversion) != std::string_view::npos) {
        return '@';
    }
    return kIntegerConversions.find(conversion) != std::string_view::npos ? 'd' : 'f';
}

}  // namespace

std::string ConfigFormat::format(std::string_view pattern,
                                 std::span<const FormatArgument> arguments) {
    std::string out;
    out.reserve(pattern.size() + 16 * arguments.size());
    std::size_t next = 0;
    for (const Piece& piece : parse(pattern)) {
        if (!piece.placeholder) {
            out += piece.text;
            continue;
        }
        const Placeholder& placeholder = *piece.placeholder;
        const std::size_t index =
            placeholder.position >= 0 ? static_cast<std::size_t>(placeholder.position) : next++;
        if (index < arguments.size()) {
            out += rendered(placeholder, arguments[index]);
        } else {
            out += placeholder.source;
        }
    }
    return out;
}

std::optional<std::string> ConfigFormat::mismatch(std::string_view pattern,
                                                  std::string_view kinds) {
    std::vector<std::size_t> stray;
    const auto pieces = parse(pattern, &stray);
    if (!stray.empty()) {
        return "a \"%\" at offset " + std::to_string(stray.front()) +
               " starts no placeholder (write \"%%\" for a percent sign)";
    }
    std::map<std::size_t, char> wanted;
    std::size_t next = 0;
    for (const Piece& piece : pieces) {
        if (!piece.placeholder) {
            continue;
        }
        const Placeholder& placeholder = *piece.placeholder;
        const std::size_t index =
            placeholder.position >= 0 ? static_cast<std::size_t>(placeholder.position) : next++;
        const char letter = kindLetter(placeholder.conversion);
        const std::string where = "placeholder \"" + std::string(placeholder.source) + "\"";
        if (index >= kinds.size()) {
            return where + " has no argument: the code passes " + std::to_string(kinds.size());
        }
        if (kinds[index] != letter) {
            return where + " wants '" + letter + "' but argument " + std::to_string(index + 1) +
                   " is '" + kinds[index] + "'";
        }
        wanted[index] = letter;
    }
    for (std::size_t index = 0; index < kinds.size(); ++index) {
        if (!wanted.contains(index)) {
            return "argument " + std::to_string(index + 1) + " ('" + kinds[index] +
                   "') is not shown by any placeholder";
        }
    }
    return std::nullopt;
}

}  // namespace sdk
