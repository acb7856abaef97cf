#include "foundation/config/ModelMapping.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace sdk::detail {

namespace {

using nlohmann::json;

constexpr std::string_view asciiWhiteSpace = " \t\n\v\f\r";

// A number taken from a JSON number, a bool or a text: exact when it is an integer.
struct Number {
    bool isInteger = false;
    long long integer = 0;
    double real = 0;
};

std::optional<Number> parseNumberText(std::string_view text) {
    const auto first = text.find_first_not_of(asciiWhiteSpace);
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(asciiWhiteSpace) - first + 1);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    const char* begin = text.data();
    const char* end = begin + text.size();
    Number number;
    auto [integerEnd, integerError] = std::from_chars(begin, end, number.integer);
    if (integerError == std::errc() && integerEnd == end) {
        number.isInteger = true;
        return number;
    }
    auto [realEnd, realError] = std::from_chars(begin, end, number.real);
    if (realError != std::errc() || realEnd != end || !std::isfinite(number.real)) {
        return std::nullopt;
    }
    return number;
}

std::optional<Number> numberOf(const json& value) {
    switch (value.type()) {
        case json::value_t::boolean:
            return Number{true, value.get<bool>() ? 1 : 0, 0};
        case json::value_t::number_integer:
            return Number{true, value.get<long long>(), 0};
        case json::value_t::number_unsigned: {
            const auto unsignedValue = value.get<unsigned long long>();
            if (unsignedValue <=
                static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
                return Number{true, static_cast<long long>(unsignedValue), 0};
            }
            return Number{false, 0, static_cast<double>(unsignedValue)};
        }
        case json::value_t::number_float:
            return Number{false, 0, value.get<double>()};
        case json::value_t::string:
            return parseNumberText(value.get_ref<const std::string&>());
        default:
            return std::nullopt;
    }
}

// The number as an integer of type T, truncating a fraction; nothing when out of T's range.
template <class T>
std::optional<T> integerOf(const Number& number) {
    if (number.isInteger) {
        if (number.integer < std::numeric_limits<T>::min() ||
            number.integer > std::numeric_limits<T>::max()) {
            return std::nullopt;
        }
        return static_cast<T>(number.integer);
    }
    // -2^(bits-1) and 2^(bits-1) are exact doubles; the range is [min, max + 1).
    const double lowest = static_cast<double>(std::numeric_limits<T>::min());
    if (!std::isfinite(number.real) || number.real < lowest || number.real >= -lowest) {
        return std::nullopt;
    }
    return static_cast<T>(number.real);
}

double realOf(const Number& number) {
    return number.isInteger ? static_cast<double>(number.integer) : number.real;
}

template <class T>
std::string decimalText(T number) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

// The system's boolean reading of a text: after leading white space, an optional sign and
// leading zeros, YES when the next character is Y, y, T, t or a digit 1-9.
bool booleanReading(std::string_view text) {
    std::size_t i = text.find_first_not_of(asciiWhiteSpace);
    if (i == std::string_view::npos) {
        return false;
    }
    if (text[i] == '+' || text[i] == '-') {
        ++i;
    }
    while (i < text.size() && text[i] == '0') {
        ++i;
    }
    if (i == text.size()) {
        return false;
    }
    const char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

}  // namespace

const json& noKeyMap() {
    static const json none;
    return none;
}

const json* valueAtKeyPath(const json& object, std::string_view keyPath) {
    const json* current = &object;
    while (true) {
        if (!current->is_object()) {
            return nullptr;
        }
        const auto dot = keyPath.find('.');
        const auto found = current->find(keyPath.substr(0, dot));
        if (found == current->end()) {
            return nullptr;
        }
        current = &*found;
        if (dot == std::string_view::npos) {
            return current;
        }
        keyPath.remove_prefix(dot + 1);
    }
}

void storeAtKeyPath(json& object, std::string_view keyPath, json value) {
    json* current = &object;
    for (auto dot = keyPath.find('.'); dot != std::string_view::npos; dot = keyPath.find('.')) {
        json& next = (*current)[keyPath.substr(0, dot)];
        if (!next.is_object()) {
            next = json::object();
        }
        current = &next;
        keyPath.remove_prefix(dot + 1);
    }
    (*current)[keyPath] = std::move(value);
}

std::string_view keyPathFor(const json& keyMap, std::string_view fieldName) {
    if (keyMap.is_object()) {
        const auto entry = keyMap.find(fieldName);
        if (entry != keyMap.end() && entry->is_string()) {
            return entry->get_ref<const std::string&>();
        }
    }
    return fieldName;
}

void readText(std::optional<std::string>& field, const json& value) {
    switch (value.type()) {
        case json::value_t::string:
            field = value.get_ref<const std::string&>();
            break;
        case json::value_t::boolean:
            field.emplace(1, value.get<bool>() ? '1' : '0');
            break;
        case json::value_t::number_integer:
            field = decimalText(value.get<long long>());
            break;
        case json::value_t::number_unsigned:
            field = decimalText(value.get<unsigned long long>());
            break;
        case json::value_t::number_float:
            field = decimalText(value.get<double>());
            break;
        default:
            break;
    }
}

void readBool(bool& field, const json& value) {
    if (value.is_boolean()) {
        field = value.get<bool>();
    } else if (value.is_number()) {
        field = value.get<double>() != 0;
    } else if (value.is_string()) {
        field = booleanReading(value.get_ref<const std::string&>());
    }
}

void readLong(long& field, const json& value) {
    if (auto number = numberOf(value)) {
        if (auto integer = integerOf<long>(*number)) {
            field = *integer;
        }
    }
}

void readInt(int& field, const json& value) {
    if (auto number = numberOf(value)) {
        if (auto integer = integerOf<int>(*number)) {
            field = *integer;
        }
    }
}

void readDouble(double& field, const json& value) {
    if (auto number = numberOf(value)) {
        field = realOf(*number);
    }
}

void readFloat(float& field, const json& value) {
    if (auto number = numberOf(value)) {
        const double real = realOf(*number);
        if (std::isfinite(real) && std::fabs(real) <= std::numeric_limits<float>::max()) {
            field = static_cast<float>(real);
        }
    }
}

void readNumber(std::optional<double>& field, const json& value) {
    if (auto number = numberOf(value)) {
        field = realOf(*number);
    }
}

json numberJson(double number) {
    constexpr double exactIntegerLimit = 9007199254740992.0;  // 2^53
    if (std::isfinite(number) && std::trunc(number) == number &&
        std::fabs(number) <= exactIntegerLimit) {
        return static_cast<long long>(number);
    }
    return number;
}

}  // namespace sdk::detail
