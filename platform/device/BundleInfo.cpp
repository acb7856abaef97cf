/*
 * Answers typed questions about a bundle from its info dictionary, which is taken once when the
 * object is built. Localized lookups instead open `InfoPlist.json` files under the bundle's path,
 * language by language, until one holds the key. An entry that is missing or of the wrong type is
 * passed over, so callers get an empty result and no exception.
 */
#include "platform/device/BundleInfo.h"

#include "platform/device/Locale.h"
#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/BoundedJson.h"
#include "platform/runtime/JsonLookup.h"

#include <iostream>

namespace platform {

namespace {

// A file that cannot be read gives an empty object quietly; one that cannot be parsed is also
// logged. In both cases the key lookup in localizedString() finds nothing and the search goes on.
nlohmann::json localizedInfo(const std::filesystem::path& bundle, const std::string& language) {
    const auto file = bundle / (language + ".lproj") / "InfoPlist.json";
    const auto text = AtomicFile::read(file);
    if (!text) {
        return nlohmann::json::object();
    }
    std::string problem;
    auto info = BoundedJson::parseObject(*text, problem);
    if (!info) {
        std::cerr << "BundleInfo: " << file.string() << " " << problem << "; ignoring it\n";
        return nlohmann::json::object();
    }
    // `*info` names the object inside the optional, so without the move the whole JSON tree would
    // be copied.
    return std::move(*info);
}

}  // namespace

BundleInfo::BundleInfo(const Bundle& bundle)
    : path_(bundle.path()), info_(bundle.infoDictionary()) {}

BundleInfo BundleInfo::main() {
    return BundleInfo(Bundle::main());
}

std::optional<std::string> BundleInfo::string(const std::string& key) const {
    return textAt(info_, key);
}

std::optional<std::string> BundleInfo::localizedString(const std::string& key) const {
    return localizedString(key, Locale::preferredLanguages());
}

// For {"zh-CN", "en"} the folders tried are zh-CN, zh, then en: the bare form of an earlier
// language wins over an exact match for a later one.
std::optional<std::string> BundleInfo::localizedString(
    const std::string& key, const std::vector<std::string>& languages) const {
    for (const auto& language : languages) {
        if (auto text = textAt(localizedInfo(path_, language), key)) {
            return text;
        }
        // Without a '-' the whole string is kept, base equals language, and the same file is not
        // read twice.
        const auto base = language.substr(0, language.find('-'));
        if (base != language) {
            if (auto text = textAt(localizedInfo(path_, base), key)) {
                return text;
            }
        }
    }
    return std::nullopt;
}

// The empty string stands for both an absent entry and one that is not text; use string() to see
// that no value was found.
std::string BundleInfo::bundleIdentifier() const {
    return string("CFBundleIdentifier").value_or("");
}

std::string BundleInfo::bundleName() const {
    return string("CFBundleName").value_or("");
}

std::string BundleInfo::shortVersion() const {
    return string("CFBundleShortVersionString").value_or("");
}

std::string BundleInfo::buildVersion() const {
    return string("CFBundleVersion").value_or("");
}

std::vector<std::string> BundleInfo::urlSchemes() const {
    std::vector<std::string> schemes;
    // find() also gives end() when the dictionary is not a JSON object, so that case returns an
    // empty list too.
    const auto types = info_.find("CFBundleURLTypes");
    if (types == info_.end() || !types->is_array()) {
        return schemes;
    }
    for (const auto& type : *types) {
        // The contains() test must come first: operator[] on a const object requires the key to
        // exist.
        if (!type.is_object() || !type.contains("CFBundleURLSchemes") ||
            !type["CFBundleURLSchemes"].is_array()) {
            continue;
        }
        for (const auto& scheme : type["CFBundleURLSchemes"]) {
            if (scheme.is_string()) {
                schemes.push_back(scheme.get<std::string>());
            }
        }
    }
    return schemes;
}

// The result is ordered by key, not by position in the file. Entries that are not text are left
// out.
std::map<std::string, std::string> BundleInfo::usageDescriptions() const {
    static const std::string suffix = "UsageDescription";
    std::map<std::string, std::string> descriptions;
    for (const auto& [key, value] : info_.items()) {
        if (key.ends_with(suffix) && value.is_string()) {
            descriptions.emplace(key, value.get<std::string>());
        }
    }
    return descriptions;
}

std::vector<std::string> BundleInfo::iconFiles() const {
    std::vector<std::string> files;
    const auto pointer =
        nlohmann::json::json_pointer("/CFBundleIcons/CFBundlePrimaryIcon/CFBundleIconFiles");
    // contains() is false if any step of the path is missing, which keeps the at() calls from
    // throwing.
    if (!info_.contains(pointer) || !info_.at(pointer).is_array()) {
        return files;
    }
    for (const auto& file : info_.at(pointer)) {
        if (file.is_string()) {
            files.push_back(file.get<std::string>());
        }
    }
    return files;
}

}  // namespace platform
