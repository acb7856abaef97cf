#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk::adapterValues {

// The text of a value, or empty for anything else.
inline std::string text(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

// The texts of a list; anything else in it is left out.
inline std::vector<std::string> textList(const nlohmann::json& list) {
    std::vector<std::string> values;
    if (list.is_array()) {
        for (const auto& item : list) {
            if (item.is_string()) {
                values.push_back(item.get<std::string>());
            }
        }
    }
    return values;
}

// The text of a value, or nothing for anything else: what a value made later keeps of it.
inline std::optional<std::string> optionalText(const nlohmann::json& value) {
    return value.is_string() ? std::optional(value.get<std::string>()) : std::nullopt;
}

// {key: text}, or an empty object without a text.
inline nlohmann::json objectWithText(const char* key, std::optional<std::string> text) {
    nlohmann::json object = nlohmann::json::object();
    if (text) {
        object.emplace(key, std::move(*text));
    }
    return object;
}

// Puts the value under the key when it is a text; a missing id leaves only its key out.
inline void putText(nlohmann::json& parameters, const char* key, const nlohmann::json& value) {
    if (value.is_string()) {
        parameters[key] = value;
    }
}

// The user id under the key, then every entry of the caller's parameters on top (a caller's
// entry of the same key wins).
inline nlohmann::json withUserId(const char* key, const nlohmann::json& userId,
                                 const nlohmann::json& params) {
    nlohmann::json merged = nlohmann::json::object();
    putText(merged, key, userId);
    if (params.is_object()) {
        for (const auto& [name, value] : params.items()) {
            merged[name] = value;
        }
    }
    return merged;
}

// The price as the double it was given; anything else reads as no price.
inline nlohmann::json price(const nlohmann::json& value) {
    return value.is_number() ? nlohmann::json(value.get<double>()) : nlohmann::json();
}

}  // namespace sdk::adapterValues
