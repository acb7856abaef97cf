/*
 * Turns plain decimal text into an integer with a count of places and back, working on digits
 * alone, so no floating-point value is involved.
 */
#include "platform/store/Decimal.h"

namespace platform::store {

std::optional<Decimal> Decimal::parse(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // Refuses ".5", "5." and empty text. The digit limit also keeps units within 64 bits, since 18
    // nines are below 2^63.
    if (whole.empty() || (point != std::string_view::npos && fraction.empty()) ||
        whole.size() + fraction.size() > std::size_t(maxDigits)) {
        return std::nullopt;
    }
    std::int64_t units = 0;
    for (const std::string_view part : {whole, fraction}) {
        for (const char c : part) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            units = units * 10 + (c - '0');
        }
    }
    int places = int(fraction.size());
    // "6.00" arrives as 600 with 2 places and leaves as 6 with 0; "100" has no places, so its
    // zeros stay.
    while (places > 0 && units % 10 == 0) {
        units /= 10;
        --places;
    }
    return Decimal(units, places);
}

std::string Decimal::stringValue() const {
    std::string digits = std::to_string(units_);
    if (places_ == 0) {
        return digits;
    }
    // Pads so that a digit stands before the point: 5 with 2 places becomes "005", then "0.05".
    if (digits.size() <= std::size_t(places_)) {
        digits.insert(0, std::size_t(places_) + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - std::size_t(places_), 1, '.');
    return digits;
}

}  // namespace platform::store
