#include "foundation/logging/LogPrettyPrinter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <variant>

#include "foundation/config/ConfigFormat.h"
#include "foundation/encoding/Utf8.h"
#include "platform/runtime/BoundedJson.h"

namespace sdk {
namespace {

std::string indentation(int level) {
    return std::string(static_cast<std::size_t>(2 * level), ' ');
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The text between two marks, built front to back: prepending a mark to a temporary string
// would shift it and makes GCC 12 warn (-Wrestrict) at -O2 and above.
std::string enclosed(char open, std::string_view text, char close) {
    std::string out;
    out.reserve(text.size() + 2);
    out += open;
    out += text;
    out += close;
    return out;
}

std::string dumped(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

LogPrettyPrinter::LogPrettyPrinter(std::shared_ptr<const LogTexts> texts)
    : texts_(std::move(texts)) {}

bool LogPrettyPrinter::isMasked(std::string_view key) const {
    return std::any_of(texts_->maskedKeys.begin(), texts_->maskedKeys.end(),
                       [key](const std::string& masked) { return equalIgnoringCase(key, masked); });
}

std::string LogPrettyPrinter::descriptionOfValue(const nlohmann::json& value) const {
    switch (value.type()) {
        case nlohmann::json::value_t::object:
            return descriptionOfDictionary(value);
        case nlohmann::json::value_t::array:
            return descriptionOfArray(value);
        case nlohmann::json::value_t::string:
            return value.get<std::string>();
        case nlohmann::json::value_t::null:
            return texts_->printer.nullText;
        default:
            return shortForm(value);
    }
}

std::string LogPrettyPrinter::descriptionOfDictionary(const nlohmann::json& value) const {
    return dictionary(value, 0, kDictionaryDepth);
}

std::string LogPrettyPrinter::descriptionOfArray(const nlohmann::json& value) const {
    return array(value, 0, kArrayDepth);
}

std::string LogPrettyPrinter::descriptionOfParameters(const nlohmann::json& parameters) const {
    if (!parameters.is_object() || parameters.empty()) {
        return texts_->printer.noParametersText;
    }
    return descriptionOfDictionary(parameters);
}

std::string LogPrettyPrinter::descriptionOfResponse(std::optional<std::string_view> body) const {
    if (!body) {
        return texts_->printer.nullText;
    }
    // A body nested too deep is shown as text, like one that is not JSON.
    if (const auto parsed = platform::BoundedJson::parse(*body);
        const auto* value = std::get_if<nlohmann::json>(&parsed)) {
        return descriptionOfValue(*value);
    }
    if (!Utf8::isValid(*body)) {
        return ConfigFormat::format(texts_->printer.notUtf8Format, {body->size()});
    }
    const std::size_t length = Utf8::length(*body);
    if (length <= kResponseLength) {
        return ConfigFormat::format("%@\n%@", {texts_->printer.responseTitle, *body});
    }
    return ConfigFormat::format(texts_->printer.responseLengthFormat, {length}) + "\n" +
           std::string(Utf8::prefix(*body, kResponseLength)) + texts_->printer.truncationMark;
}

std::string LogPrettyPrinter::descriptionOfError(
    const std::optional<platform::Error>& error) const {
    if (!error) {
        return texts_->printer.noErrorText;
    }
    return ConfigFormat::format("%@ %ld\n", {texts_->printer.errorCodeTitle, error->code}) +
           ConfigFormat::format("%@ %@\n", {texts_->printer.errorDescriptionTitle, error->message});
}

std::string LogPrettyPrinter::dictionary(const nlohmann::json& value, int level, int depth) const {
    if (!value.is_object() || value.empty()) {
        return "{}";
    }
    if (depth <= 0) {
        return enclosed('{', ConfigFormat::format(texts_->printer.entriesFormat, {value.size()}),
                        '}');
    }
    // nlohmann::json keeps object keys in ascending order.
    std::string out = "{\n";
    for (const auto& [key, member] : value.items()) {
        const std::string shown =
            isMasked(key) ? texts_->maskText : nested(member, level + 1, depth - 1);
        out += ConfigFormat::format("%@%@: %@\n", {indentation(level + 1), key, shown});
    }
    out += indentation(level) + "}";
    return out;
}

std::string LogPrettyPrinter::array(const nlohmann::json& value, int level, int depth) const {
    if (!value.is_array() || value.empty()) {
        return "[]";
    }
    if (depth <= 0) {
        return enclosed('[', ConfigFormat::format(texts_->printer.entriesFormat, {value.size()}),
                        ']');
    }
    const bool flat = value.size() <= 3 &&
                      std::none_of(value.begin(), value.end(),
                                   [](const auto& e) { return e.is_object() || e.is_array(); });
    if (flat) {
        std::string joined;
        for (const auto& element : value) {
            if (!joined.empty()) {
                joined += ", ";
            }
            joined += shortForm(element);
        }
        return enclosed('[', joined, ']');
    }
    std::string out = "[\n";
    for (std::size_t i = 0; i < value.size(); ++i) {
        out += ConfigFormat::format(
            "%@[%ld]: %@\n", {indentation(level + 1), i, nested(value[i], level + 1, depth - 1)});
    }
    out += indentation(level) + "]";
    return out;
}

std::string LogPrettyPrinter::nested(const nlohmann::json& value, int level, int depth) const {
    if (value.is_object()) {
        return dictionary(value, level, depth);
    }
    if (value.is_array()) {
        return array(value, level, depth);
    }
    return shortForm(value);
}

std::string LogPrettyPrinter::shortForm(const nlohmann::json& value) const {
    switch (value.type()) {
        case nlohmann::json::value_t::string:
            return enclosed('"', value.get_ref<const std::string&>(), '"');
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return dumped(value);
        case nlohmann::json::value_t::binary:
            return ConfigFormat::format(texts_->printer.bytesFormat, {value.get_binary().size()});
        case nlohmann::json::value_t::null:
            return texts_->printer.nullText;
        default: {
            const std::string text = dumped(value);
            if (Utf8::length(text) <= kShortFormLength) {
                return text;
            }
            return std::string(Utf8::prefix(text, kShortFormLength)) +
                   texts_->printer.truncationMark;
        }
    }
}

}  // namespace sdk
