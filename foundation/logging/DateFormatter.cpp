#include "foundation/logging/DateFormatter.h"

#include <algorithm>
#include <array>
#include <ctime>

namespace sdk {
namespace {

constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

bool isFieldLetter(char c) {
    return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'm' || c == 's' || c == 'S';
}

void appendNumber(std::string& out, long value, int width) {
    char digits[24];
    int length = 0;
    const bool negative = value < 0;
    unsigned long rest =
        negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[length++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (negative) {
        out += '-';
    }
    for (int pad = length; pad < width; ++pad) {
        out += '0';
    }
    while (length > 0) {
        out += digits[--length];
    }
}

// No field of a real date comes near it; larger numbers are refused before they overflow.
constexpr long kLargestFieldValue = 999'999'999;

// Reads between minDigits and maxDigits decimal digits at text[pos]; nothing past
// kLargestFieldValue.
std::optional<long> readNumber(std::string_view text, std::size_t& pos, int minDigits,
                               int maxDigits) {
    long value = 0;
    int digits = 0;
    while (digits < maxDigits && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        if (value > kLargestFieldValue) {
            return std::nullopt;
        }
        ++pos;
        ++digits;
    }
    if (digits < minDigits) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> readMonthName(std::string_view text, std::size_t& pos, bool full) {
    for (std::size_t month = 0; month < kMonthNames.size(); ++month) {
        const std::string_view name =
            full ? std::string_view(kMonthNames[month]) : std::string_view(kMonthNames[month], 3);
        if (text.substr(pos, name.size()) == name) {
            pos += name.size();
            return static_cast<int>(month);
        }
    }
    return std::nullopt;
}

}  // namespace

DateFormatter::DateFormatter(std::string_view pattern, Zone zone) : zone_(zone) {
    std::size_t i = 0;
    auto appendLiteral = [this](std::string_view text) {
        if (fields_.empty() || fields_.back().letter != 0) {
            fields_.push_back(Field{});
        }
        fields_.back().literal.append(text);
    };
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                appendLiteral("'");
                i += 2;
                continue;
            }
            // Quoted text up to the closing quote; inside it, '' is a quote too.
            std::string quoted;
            for (++i; i < pattern.size(); ++i) {
                if (pattern[i] != '\'') {
                    quoted += pattern[i];
                } else if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                    quoted += '\'';
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
            appendLiteral(quoted);
        } else if (isFieldLetter(c)) {
            std::size_t j = i;
            while (j < pattern.size() && pattern[j] == c) {
                ++j;
            }
            fields_.push_back(Field{c, static_cast<int>(j - i), {}});
            i = j;
        } else {
            appendLiteral(pattern.substr(i, 1));
            ++i;
        }
    }
}

std::string DateFormatter::format(TimePoint date) const {
    std::string out;
    out.reserve(32);
    RecentSecond recent;
    appendFormatted(out, date, recent);
    return out;
}

void DateFormatter::appendFormatted(std::string& out, TimePoint date, RecentSecond& recent) const {
    using namespace std::chrono;
    const auto millisSinceEpoch = duration_cast<milliseconds>(date.time_since_epoch()).count();
    long long seconds = millisSinceEpoch / 1000;
    long millis = static_cast<long>(millisSinceEpoch % 1000);
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    if (!recent.known || recent.second != seconds) {
        const std::time_t time = static_cast<std::time_t>(seconds);
        if (zone_ == Zone::utc) {
            gmtime_r(&time, &recent.parts);
        } else {
            localtime_r(&time, &recent.parts);
        }
        recent.second = seconds;
        recent.known = true;
    }
    const std::tm& parts = recent.parts;
    for (const Field& field : fields_) {
        switch (field.letter) {
            case 0:
                out += field.literal;
                break;
            case 'y':
                appendNumber(out,
                             field.width == 2 ? (parts.tm_year + 1900) % 100 : parts.tm_year + 1900,
                             field.width == 2 ? 2 : field.width);
                break;
            case 'M':
                if (field.width >= 3) {
                    const std::string_view name(
                        kMonthNames[static_cast<std::size_t>(parts.tm_mon)]);
                    out += field.width == 3 ? name.substr(0, 3) : name;
                } else {
                    appendNumber(out, parts.tm_mon + 1, field.width);
                }
                break;
            case 'd':
                appendNumber(out, parts.tm_mday, field.width);
                break;
            case 'H':
                appendNumber(out, parts.tm_hour, field.width);
                break;
            case 'm':
                appendNumber(out, parts.tm_min, field.width);
                break;
            case 's':
                appendNumber(out, parts.tm_sec, field.width);
                break;
            case 'S': {
                // The leading digits of the milliseconds; digits past the third are zero.
                const char digits[3] = {static_cast<char>('0' + millis / 100),
                                        static_cast<char>('0' + millis / 10 % 10),
                                        static_cast<char>('0' + millis % 10)};
                const auto width = static_cast<std::size_t>(field.width);
                out.append(digits, std::min<std::size_t>(width, 3));
                if (width > 3) {
                    out.append(width - 3, '0');
                }
                break;
            }
        }
    }
}

std::optional<DateFormatter::TimePoint> DateFormatter::parse(std::string_view text) const {
    std::tm parts{};
    parts.tm_mday = 1;
    parts.tm_year = 70;
    long millis = 0;
    std::size_t pos = 0;
    for (const Field& field : fields_) {
        if (field.letter == 0) {
            if (text.substr(pos, field.literal.size()) != field.literal) {
                return std::nullopt;
            }
            pos += field.literal.size();
            continue;
        }
        if (field.letter == 'M' && field.width >= 3) {
            const auto month = readMonthName(text, pos, field.width > 3);
            if (!month) {
                return std::nullopt;
            }
            parts.tm_mon = *month;
            continue;
        }
        // One letter reads one or more digits; a repeated letter reads exactly that many.
        const int minDigits = field.width == 1 ? 1 : field.width;
        const int maxDigits = field.width == 1 ? (field.letter == 'y' ? 4 : 2) : field.width;
        const auto value = readNumber(text, pos, minDigits, maxDigits);
        if (!value) {
            return std::nullopt;
        }
        switch (field.letter) {
            case 'y':
                parts.tm_year = static_cast<int>(field.width == 2 ? 2000 + *value : *value) - 1900;
                break;
            case 'M':
                parts.tm_mon = static_cast<int>(*value) - 1;
                break;
            case 'd':
                parts.tm_mday = static_cast<int>(*value);
                break;
            case 'H':
                parts.tm_hour = static_cast<int>(*value);
                break;
            case 'm':
                parts.tm_min = static_cast<int>(*value);
                break;
            case 's':
                parts.tm_sec = static_cast<int>(*value);
                break;
            case 'S': {
                long scaled = *value;
                for (int digits = field.width; digits < 3; ++digits) {
                    scaled *= 10;
                }
                for (int digits = field.width; digits > 3; --digits) {
                    scaled /= 10;
                }
                millis = scaled;
                break;
            }
        }
    }
    if (pos != text.size()) {
        return std::nullopt;
    }
    const std::tm asGiven = parts;
    parts.tm_isdst = -1;
    const std::time_t time = zone_ == Zone::utc ? timegm(&parts) : std::mktime(&parts);
    // A time point counts nanoseconds in 64 bits: seconds outside its range (past 2262) would
    // wrap around to another century.
    using std::chrono::duration_cast;
    constexpr auto kLatest =
        duration_cast<std::chrono::seconds>(TimePoint::max().time_since_epoch());
    constexpr auto kEarliest =
        duration_cast<std::chrono::seconds>(TimePoint::min().time_since_epoch());
    if (time >= kLatest.count() || time <= kEarliest.count()) {
        return std::nullopt;
    }
    // mktime normalises out-of-range fields (13th month, 31 June, 25 o'clock): such a text
    // names no real date.
    if (time == static_cast<std::time_t>(-1) || parts.tm_year != asGiven.tm_year ||
        parts.tm_mon != asGiven.tm_mon || parts.tm_mday != asGiven.tm_mday ||
        parts.tm_hour != asGiven.tm_hour || parts.tm_min != asGiven.tm_min ||
        parts.tm_sec != asGiven.tm_sec) {
        return std::nullopt;
    }
    return std::chrono::system_clock::from_time_t(time) + std::chrono::milliseconds(millis);
}

}  // namespace sdk
