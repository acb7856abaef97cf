#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace sdk {

// One argument handed to a configuration format (ConfigFormat). Texts, absent texts and JSON
// values are objects for "%@"; integers and booleans are integers; doubles are doubles.
class FormatArgument {
  public:
    enum class Kind { object, integer, floating };
    using Value = std::variant<std::string, std::int64_t, std::uint64_t, double, std::string_view>;

    FormatArgument(std::string_view text) : value_(std::string(text)) {}
    FormatArgument(const std::string& text) : value_(text) {}
    FormatArgument(std::string&& text) : value_(std::move(text)) {}
    FormatArgument(const char* text) : value_(std::string(text ? text : kNullText)) {}
    // An absent text shows as "(null)".
    FormatArgument(const std::optional<std::string>& text)
        : value_(text ? *text : std::string(kNullText)) {}
    FormatArgument(bool flag) : value_(std::int64_t{flag ? 1 : 0}) {}
    FormatArgument(double number) : value_(number) {}
    // A JSON text as itself, a JSON number as a number, any other value as its compact JSON.
    FormatArgument(const nlohmann::json& value);
    template <class T>
    requires std::is_integral_v<T> &&
        (!std::is_same_v<T, bool>)&&std::is_signed_v<T> FormatArgument(T number)
        : value_(static_cast<std::int64_t>(number)) {}
    template <class T>
    requires std::is_integral_v<T> &&
        (!std::is_same_v<T, bool>)&&std::is_unsigned_v<T> FormatArgument(T number)
        : value_(static_cast<std::uint64_t>(number)) {}

    // A text the argument refers to without a copy, for a format filled at once while the text
    // lives; never for arguments kept beyond the call.
    static FormatArgument borrowing(std::string_view text) {
        return FormatArgument(text, Borrowed{});
    }

    Kind kind() const;
    const Value& value() const { return value_; }
    // The argument as "%@" shows it.
    std::string text() const;
    // The same, appended to `out`.
    void appendText(std::string& out) const;

  private:
    struct Borrowed {};
    FormatArgument(std::string_view text, Borrowed)
        : value_(std::in_place_type<std::string_view>, text) {}

    static constexpr const char* kNullText = "(null)";
    Value value_;
};

}  // namespace sdk
