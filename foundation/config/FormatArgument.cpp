#include "foundation/config/FormatArgument.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace sdk {

namespace {

FormatArgument::Value valueOf(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::string:
            return value.get<std::string>();
        case nlohmann::json::value_t::boolean:
            return std::int64_t{value.get<bool>() ? 1 : 0};
        case nlohmann::json::value_t::number_integer:
            return value.get<std::int64_t>();
        case nlohmann::json::value_t::number_unsigned:
            return value.get<std::uint64_t>();
        case nlohmann::json::value_t::number_float:
            return value.get<double>();
        case nlohmann::json::value_t::null:
            return std::string("(null)");
        default:
            return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

}  // namespace

FormatArgument::FormatArgument(const nlohmann::json& value) : value_(valueOf(value)) {}

FormatArgument::Kind FormatArgument::kind() const {
    if (std::holds_alternative<std::string>(value_) ||
        std::holds_alternative<std::string_view>(value_)) {
        return Kind::object;
    }
    if (std::holds_alternative<double>(value_)) {
        return Kind::floating;
    }
    return Kind::integer;
}

std::string FormatArgument::text() const {
    std::string out;
    appendText(out);
    return out;
}

void FormatArgument::appendText(std::string& out) const {
    if (const auto* text = std::get_if<std::string>(&value_)) {
        out += *text;
        return;
    }
    if (const auto* text = std::get_if<std::string_view>(&value_)) {
        out += *text;
        return;
    }
    char buffer[32];
    if (const auto* number = std::get_if<std::int64_t>(&value_)) {
        out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, *number).ptr);
        return;
    }
    if (const auto* number = std::get_if<std::uint64_t>(&value_)) {
        out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, *number).ptr);
        return;
    }
    // Shortest form that reads back as the same double, as a number object describes itself.
    const double number = std::get<double>(value_);
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, number);
        if (std::strtod(buffer, nullptr) == number) {
            break;
        }
    }
    out += buffer;
}

}  // namespace sdk
