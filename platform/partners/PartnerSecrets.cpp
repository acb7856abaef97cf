/*
 * Copies JSON while hiding the parts that look like credentials. The walk goes down through
 * objects and arrays: a member under a secret-sounding key is replaced according to its type, and
 * other text that contains "=" is scanned as query parameters. Both routes use the same key test
 * and the same text mask, and the input is left unchanged.
 */
#include "platform/partners/PartnerSecrets.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace platform::partners {
namespace {

constexpr std::size_t kShownCharacters = 4;
// Shorter texts would give away too large a part of themselves.
constexpr std::size_t kShortestPartlyShown = 12;

std::string lowered(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

}  // namespace

bool PartnerSecrets::isSecretKey(std::string_view key) {
    static constexpr std::array<std::string_view, 4> kWords{"token", "nonce", "secret", "password"};
    const std::string name = lowered(key);
    // These words count anywhere in the name, so "tokenizer" is masked too. "key" counts only at
    // the end: "sdk_key" matches, "keyboard" does not.
    if (std::any_of(kWords.begin(), kWords.end(),
                    [&](std::string_view word) { return name.find(word) != std::string::npos; })) {
        return true;
    }
    return name.size() >= 3 && name.compare(name.size() - 3, 3, "key") == 0;
}

std::string PartnerSecrets::maskedText(std::string_view text) {
    if (text.size() < kShortestPartlyShown) {
        return "***";
    }
    // Whole UTF-8 characters only: stop before a continuation byte.
    std::size_t shown = kShownCharacters;
    // text[shown] is the first byte left out. For "abcé" and more text it is the second byte of
    // "é", so shown drops from 4 to 3 and the result is "abc***".
    while (shown > 0 && (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80) {
        --shown;
    }
    return std::string(text.substr(0, shown)) + "***";
}

std::string PartnerSecrets::maskedParameters(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    // With no separator left, end is text.size() and start becomes one more than that, which ends
    // the loop. Text that ends in "&" gets one last pass over an empty part.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find_first_of("?&#;", start), text.size());
        const std::string_view part = text.substr(start, end - start);
        const std::size_t equals = part.find('=');
        if (equals != std::string_view::npos && equals > 0 && isSecretKey(part.substr(0, equals))) {
            result += part.substr(0, equals + 1);
            result += maskedText(part.substr(equals + 1));
        } else {
            result += part;
        }
        if (end < text.size()) {
            result += text[end];
        }
        start = end + 1;
    }
    return result;
}

nlohmann::json PartnerSecrets::masked(const nlohmann::json& value) {
    return maskedAt(value, 0);
}

nlohmann::json PartnerSecrets::maskedAt(const nlohmann::json& value, int depth) {
    // Bounds the recursion: the outermost value has depth 0, so containers are copied down to
    // depth 32 and replaced at 33. Plain values at 33 still go through the checks below.
    if (depth > kMaxDepth && (value.is_object() || value.is_array())) {
        return "(nested too deeply)";
    }
    if (value.is_object()) {
        nlohmann::json result = nlohmann::json::object();
        for (const auto& [key, member] : value.items()) {
            if (!isSecretKey(key)) {
                result[key] = maskedAt(member, depth + 1);
            } else if (member.is_string()) {
                result[key] = maskedText(member.get_ref<const std::string&>());
            } else if (member.is_null()) {
                result[key] = nullptr;
            } else {
                result[key] = "***";
            }
        }
        return result;
    }
    if (value.is_array()) {
        nlohmann::json result = nlohmann::json::array();
        for (const auto& element : value) {
            result.push_back(maskedAt(element, depth + 1));
        }
        return result;
    }
    if (value.is_string() && value.get_ref<const std::string&>().find('=') != std::string::npos) {
        return maskedParameters(value.get_ref<const std::string&>());
    }
    return value;
}

}  // namespace platform::partners
