#pragma once

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

// Formats and parses dates by a pattern of the configuration: yyyy (or yy) year, M or MM month,
// MMM short and MMMM full English month name, d or dd day, H or HH hour (0-23), m or mm minute,
// s or ss second, S... fraction of a second (one to three digits), 'quoted' literal text ('' is a
// quote). Any other character is literal. Dates are taken in the system's time zone unless UTC is
// asked for.
class DateFormatter {
  public:
    using TimePoint = std::chrono::system_clock::time_point;
    enum class Zone { local, utc };

    explicit DateFormatter(std::string_view pattern, Zone zone = Zone::local);

    // The calendar fields of the last second formatted, kept by a caller that formats many dates
    // in a row, so that dates within one second are not broken down again.
    struct RecentSecond {
        long long second = 0;
        bool known = false;
        std::tm parts{};
    };

    std::string format(TimePoint date) const;
    // The same appended to `out`, breaking the date down only when its second is not `recent`'s.
    void appendFormatted(std::string& out, TimePoint date, RecentSecond& recent) const;
    // The whole text must match the pattern; the fields it lacks are the start of their range
    // (day 1, midnight). Nothing when the text does not match or names no real date.
    std::optional<TimePoint> parse(std::string_view text) const;

  private:
    struct Field {
        char letter = 0;  // 0 for literal text
        int width = 0;
        std::string literal;
    };

    std::vector<Field> fields_;
    Zone zone_;
};

}  // namespace sdk
