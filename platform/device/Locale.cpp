/*
 * Turns the POSIX locale variables into "language-REGION" identifiers. Each name goes through
 * identifierFromPosix(), which drops what is not a locale name. The language list gathers all
 * usable names, while the format locale is settled by the first variable that is not empty.
 */
#include "platform/device/Locale.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform {

namespace {

constexpr const char* fallbackIdentifier = "en-US";

// An unset variable reads as an empty one. The view points into the environment itself, so use it
// before the environment changes.
std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The cast matters: the cctype tests are undefined for negative char values, which bytes above
// 0x7f can be.
bool allOf(std::string_view text, int (*test)(int)) {
    return std::ranges::all_of(text,
                               [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

std::optional<std::string> Locale::identifierFromPosix(std::string_view name) {
    name = name.substr(0, name.find_first_of(".@"));
    const auto separator = name.find_first_of("_-");
    const auto language = name.substr(0, separator);
    const auto region =
        separator == std::string_view::npos ? std::string_view() : name.substr(separator + 1);
    // The length test alone turns away "C" (1 letter) and "POSIX" (5).
    if (language.size() < 2 || language.size() > 3 || !allOf(language, std::isalpha)) {
        return std::nullopt;
    }
    // Three digits admit area codes such as "es_419". A script part is refused: "zh_Hans_CN"
    // leaves "Hans_CN" as the region.
    const bool regionValid = region.empty() ||
                             (region.size() == 2 && allOf(region, std::isalpha)) ||
                             (region.size() == 3 && allOf(region, std::isdigit));
    if (!regionValid) {
        return std::nullopt;
    }
    std::string identifier;
    for (const char c : language) {
        identifier += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (!region.empty()) {
        identifier += '-';
        for (const char c : region) {
            identifier += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return identifier;
}

std::vector<std::string> Locale::preferredLanguages() {
    std::vector<std::string> names;
    const auto list = environment("LANGUAGE");
    // For "de:fr" (size 5) the starts are 0 and 3, then 6 ends the loop. An empty list yields one
    // empty name, which is dropped below.
    for (std::size_t start = 0; start <= list.size();) {
        const auto end = std::min(list.find(':', start), list.size());
        names.emplace_back(list.substr(start, end - start));
        start = end + 1;
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        names.emplace_back(environment(variable));
    }

    std::vector<std::string> languages;
    for (const auto& name : names) {
        const auto identifier = identifierFromPosix(name);
        // Repeats are compared after conversion, so "de_DE.UTF-8" and "de_DE" count once, while
        // "de" and "de-DE" both stay.
        if (identifier && std::ranges::find(languages, *identifier) == languages.end()) {
            languages.push_back(*identifier);
        }
    }
    if (languages.empty()) {
        languages.emplace_back(fallbackIdentifier);
    }
    return languages;
}

// A variable that is set but names no language still ends the search: LC_ALL=C with LANG=de_DE
// gives "en-US".
std::string Locale::currentIdentifier() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const auto value = environment(variable);
        if (!value.empty()) {
            // The first variable set decides, as for the C library.
            return identifierFromPosix(value).value_or(fallbackIdentifier);
        }
    }
    return fallbackIdentifier;
}

}  // namespace platform
