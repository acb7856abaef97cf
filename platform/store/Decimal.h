#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::store {

// An exact decimal amount, such as a price: "4.99" stays 4.99, with no binary rounding.
// Kept as an integer and a count of decimal places, trailing fractional zeros dropped, so
// equal amounts compare equal whatever their written form ("6", "6.00").
class Decimal {
  public:
    static constexpr int maxDigits = 18;

    Decimal() = default;

    // Plain decimal text: digits, optionally a point and more digits ("4.99", "6", "0.50").
    // No sign, exponent, white space or more than maxDigits digits; nothing otherwise.
    static std::optional<Decimal> parse(std::string_view text);

    // The shortest text of the amount: "4.99", "6" for 6.00, "0.5" for 0.50.
    std::string stringValue() const;

    std::int64_t units() const { return units_; }  // the amount times 10^places
    int places() const { return places_; }

    friend bool operator==(const Decimal&, const Decimal&) = default;

  private:
    Decimal(std::int64_t units, int places) : units_(units), places_(places) {}

    std::int64_t units_ = 0;
    int places_ = 0;
};

}  // namespace platform::store
