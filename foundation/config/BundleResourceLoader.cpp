/*
 * Finds the SDK's resource bundle and loads its main, texts and list files on demand, each behind
 * its own once-flag. The main file comes first in the chain: loadMain() sorts its entries into two
 * tables, and the core table names the other two files and the supported languages. Reads go
 * through readJson(), which tries plain JSON and then unmasks the same buffer. Failures of the
 * main and texts files pass through reportProblem(), which remembers the first one for
 * configurationProblem(). A failed read leaves the cached value empty or null and is not tried
 * again, because the once-flag is spent.
 */
#include "foundation/config/BundleResourceLoader.h"

#include <cassert>
#include <iostream>
#include <system_error>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/encoding/KeyPrefixedXor.h"
#include "platform/device/Locale.h"
#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/BoundedJson.h"
#include "platform/runtime/Bundle.h"

namespace sdk {

namespace fs = std::filesystem;

namespace {

void report(const std::string& subject, std::string_view problem) {
    std::cerr << "BundleResourceLoader: " << subject << ": " << problem << "\n";
}

// Reports the reason itself, because later lookups in a loader without a bundle return nothing
// silently.
std::optional<fs::path> sharedResourceBundlePath() {
    const platform::Bundle& mainBundle = platform::Bundle::main();
    const std::optional<std::string> tag = SDKConfig::shared().sdkTag();
    if (!tag || tag->empty()) {
        report(mainBundle.path().string(), "no SDK tag is set, so there is no resource bundle");
        return std::nullopt;
    }
    auto path = mainBundle.pathForResource(*tag, "bundle");
    if (!path) {
        report((mainBundle.path() / (*tag + ".bundle")).string(), "the resource bundle is missing");
    }
    return path;
}

// Strips spaces and tabs only. Blank text returns early, since substr() would throw when given
// npos as its start.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The table's field of the key's name, if it has one. `at` walks the table's names in order, so
// the keys must come in name order too.
template <class M>
const Field<M>* fieldNamed(const FieldTable<M>& table, std::size_t& at, std::string_view key) {
    const std::vector<std::size_t>& byName = table.byName();
    // The cursor only moves forward, which is what makes the whole merge a single walk. With names
    // "a" and "c", the key "b" moves it past "a" and stops at "c" without a match, and a following
    // key "c" then matches there.
    while (at < byName.size() && table[byName[at]].name() < key) {
        ++at;
    }
    return at < byName.size() && table[byName[at]].name() == key ? &table[byName[at]] : nullptr;
}

// A null value leaves the field as it is, as when the key is absent.
template <class M>
void takeValue(const Field<M>& field, M& model, nlohmann::json& value) {
    if (!value.is_null()) {
        field.take(model, value);
    }
}

}  // namespace

const BundleResourceLoader& BundleResourceLoader::shared() {
    static const BundleResourceLoader loader(sharedResourceBundlePath());
    return loader;
}

// An empty language source is replaced here, so preferredLanguages_ can be called later without a
// check.
BundleResourceLoader::BundleResourceLoader(std::optional<fs::path> resourceBundlePath,
                                           LanguageSource preferredLanguages)
    : resourceBundlePath_(std::move(resourceBundlePath)),
      preferredLanguages_(preferredLanguages
                              ? std::move(preferredLanguages)
                              : LanguageSource(platform::Locale::preferredLanguages)) {}

// Being static, this has no loader to record the problem in: it goes to stderr but not to
// configurationProblem().
std::optional<nlohmann::json> BundleResourceLoader::jsonAtPath(const fs::path& path) {
    std::string problem;
    auto json = readJson(path, problem);
    if (!json) {
        report(path.string(), problem);
    }
    return json;
}

std::optional<nlohmann::json> BundleResourceLoader::readJson(const fs::path& path,
                                                             std::string& problem) {
    // Read into one buffer that is unmasked in place: a file of this size costs less to read than
    // to map and unmap, and a resource replaced while it is read cannot fault the process.
    std::optional<std::string> file = platform::AtomicFile::read(path);
    if (!file) {
        // The overload with an error code does not throw; if the check itself fails, the file is
        // described as missing.
        std::error_code error;
        problem = fs::exists(path, error) ? "the file cannot be read" : "the file is missing";
        return std::nullopt;
    }
    // The span points into the string's own buffer, so `file` has to live until the last parse. It
    // is writable because unmasking overwrites the bytes.
    const std::span<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(file->data()),
                                        file->size());
    bool tooDeep = false;
    // Failure is expressed as a null value, so a file holding just the JSON literal null counts as
    // unreadable too.
    const auto parse = [&tooDeep](std::span<const std::uint8_t> text) -> nlohmann::json {
        auto parsed =
            platform::BoundedJson::parse({reinterpret_cast<const char*>(text.data()), text.size()});
        if (auto* value = std::get_if<nlohmann::json>(&parsed)) {
            return std::move(*value);
        }
        tooDeep = tooDeep || std::get<platform::BoundedJson::Fault>(parsed) ==
                                 platform::BoundedJson::Fault::tooDeep;
        return nullptr;
    };
    // The plain attempt has to come first, because unmasking destroys the original bytes.
    nlohmann::json plain = parse(bytes);
    if (!plain.is_null()) {
        return plain;
    }
    // Not plain JSON, so the bytes are unmasked where they lie: no second copy of the file.
    nlohmann::json unscrambled = parse(KeyPrefixedXor::decodedInPlace(bytes));
    if (!unscrambled.is_null()) {
        return unscrambled;
    }
    // tooDeep stays set once either attempt ran into the nesting limit, so a plain file that is
    // too deep is reported as such even though the unmasked bytes then failed for another reason.
    problem = tooDeep ? "the file " +
                            platform::BoundedJson::describe(platform::BoundedJson::Fault::tooDeep)
                      : "the " + std::to_string(bytes.size()) +
                            " bytes are neither JSON nor key-prefixed XOR JSON";
    return std::nullopt;
}

void BundleResourceLoader::reportProblem(const std::string& subject,
                                         std::string_view problem) const {
    report(subject, problem);
    // The main, texts and list loads have separate once-flags and may run on different threads, so
    // the first problem needs its own lock.
    std::lock_guard lock(problemMutex_);
    if (!firstProblem_) {
        firstProblem_ = subject + ": " + std::string(problem);
    }
}

std::optional<std::string> BundleResourceLoader::configurationProblem() const {
    if (!resourceBundlePath_) {
        return "the SDK's resource bundle is missing";
    }
    // Both loads run before the lock is taken: they may call reportProblem(), which locks the same
    // non-recursive mutex.
    loadMain();
    resolvedTexts();
    std::lock_guard lock(problemMutex_);
    return firstProblem_;
}

std::optional<fs::path> BundleResourceLoader::resourcePath(const std::optional<std::string>& name,
                                                           std::string_view role) const {
    if (!resourceBundlePath_) {
        return std::nullopt;  // reported where the bundle was looked up
    }
    // An empty name is refused because joining it to the bundle path would name the directory
    // itself. The main file is blamed, since that is where the names are configured; `role` only
    // serves the message.
    if (!name || name->empty()) {
        reportProblem((*resourceBundlePath_ / kMainFileName).string(),
                      "no file name is configured for the " + std::string(role));
        return std::nullopt;
    }
    return *resourceBundlePath_ / *name;
}

// Gives a null value for every kind of failure, so callers need just one is_object() test.
nlohmann::json BundleResourceLoader::readObject(const std::optional<fs::path>& path) const {
    if (!path) {
        return nullptr;
    }
    std::string problem;
    auto json = readJson(*path, problem);
    if (!json) {
        reportProblem(path->string(), problem);
        return nullptr;
    }
    if (!json->is_object()) {
        reportProblem(path->string(), "the file does not hold a JSON object");
        return nullptr;
    }
    return std::move(*json);
}

void BundleResourceLoader::loadMain() const {
    std::call_once(mainOnce_, [this] {
        nlohmann::json main =
            readObject(resourcePath(std::string(kMainFileName), "main configuration"));
        if (!main.is_object()) {
            return;
        }
        // Each entry goes to the first table with a field of its name, or stays among the other
        // entries: one walk over the keys and both tables' names, all in name order. The tables'
        // own fields are distinct; the ones they share are taken by the core table, and the
        // style table then gets them from it.
        assert(!detail::keyMapOf<CoreStringTable>().is_object() &&
               !detail::keyMapOf<UIStyleConfig>().is_object() &&
               CoreStringTable::fields().namesArePlainKeys() &&
               UIStyleConfig::fields().namesArePlainKeys());
        // The library's default object type is a map sorted by key, which supplies the name order
        // that fieldNamed() relies on.
        auto& entries = main.get_ref<nlohmann::json::object_t&>();
        std::size_t core = 0;
        std::size_t style = 0;
        for (auto entry = entries.begin(); entry != entries.end();) {
            // A matched entry is erased below even when its value is null, so it does not turn up
            // among the other entries. A core match leaves the style cursor behind, and the next
            // style lookup catches up.
            if (const auto* field = fieldNamed(CoreStringTable::fields(), core, entry->first)) {
                takeValue(*field, coreStrings_, entry->second);
            } else if (const auto* field =
                           fieldNamed(UIStyleConfig::fields(), style, entry->first)) {
                takeValue(*field, uiStyle_, entry->second);
            } else {
                // Only an entry that stays is stepped over here; erase() already returns the
                // following one, and a second step would skip it.
                ++entry;
                continue;
            }
            entry = entries.erase(entry);
        }
        // Copied after the walk, when the core table's share of the common fields is complete.
        static_cast<StringModel&>(uiStyle_) = static_cast<const StringModel&>(coreStrings_);
        otherMainEntries_ = std::move(main);
    });
}

const CoreStringTable& BundleResourceLoader::coreStringTable() const {
    loadMain();
    return coreStrings_;
}

const UIStyleConfig& BundleResourceLoader::uiStyleConfig() const {
    loadMain();
    return uiStyle_;
}

const nlohmann::json& BundleResourceLoader::otherMainEntries() const {
    loadMain();
    return otherMainEntries_;
}

const nlohmann::json& BundleResourceLoader::resolvedTexts() const {
    std::call_once(textsOnce_, [this] {
        // Set before anything can fail, so every early return leaves an empty object rather than
        // null.
        texts_ = nlohmann::json::object();
        const nlohmann::json file =
            readObject(resourcePath(coreStringTable().textsFileName, "texts"));
        if (!file.is_object()) {
            return;
        }
        // The language is chosen once and kept with the texts; a later change of the user's
        // preference has no effect on this loader.
        const std::string language = preferredTextLanguage();
        for (const auto& [key, translations] : file.items()) {
            if (!translations.is_object()) {
                continue;
            }
            const auto text = translations.find(language);
            // A key without a text in the chosen language is left out; no other language fills the
            // gap.
            if (text != translations.end()) {
                texts_[key] = *text;
            }
        }
    });
    return texts_;
}

const nlohmann::json& BundleResourceLoader::listFile() const {
    std::call_once(listOnce_, [this] {
        const auto path = resourcePath(coreStringTable().listFileName, "list");
        if (!path) {
            return;
        }
        // Read failures and a wrong type in the list file are only printed, so
        // configurationProblem() does not mention them. A missing list name does count, because
        // resourcePath() records it.
        auto json = jsonAtPath(*path);
        if (json && !json->is_array()) {
            report(path->string(), "the file does not hold a JSON array");
        } else if (json) {
            list_ = std::move(*json);
        }
    });
    return list_;
}

// Only the most preferred language is considered. With no preference the identifier is empty, no
// code is found in it, and the first supported code wins.
std::string BundleResourceLoader::preferredTextLanguage() const {
    const std::vector<std::string> preferred = preferredLanguages_();
    return preferredTextLanguage(preferred.empty() ? std::string_view() : preferred.front(),
                                 entryText(coreStringTable().supportedLanguages));
}

std::string BundleResourceLoader::preferredTextLanguage(std::string_view preferredLanguage,
                                                        std::string_view supportedLanguages) {
    std::optional<std::string_view> fallback;
    std::size_t start = 0;
    // The last code ends at the text's end and moves `start` one past it, which stops the loop.
    // For "en,zh" the starts are 0 and 3, then 6 is greater than the size 5.
    while (start <= supportedLanguages.size()) {
        std::size_t comma = supportedLanguages.find(',', start);
        if (comma == std::string_view::npos) {
            comma = supportedLanguages.size();
        }
        // Blank codes are skipped: an empty code would be found in every identifier.
        const std::string_view code = trimmed(supportedLanguages.substr(start, comma - start));
        if (!code.empty()) {
            if (!fallback) {
                fallback = code;
            }
            // List order decides, not the length of the match: "zh-Hans-CN" with "zh,zh-Hans"
            // gives "zh", so a more specific code has to stand before the general one. The
            // comparison is case-sensitive.
            if (preferredLanguage.find(code) != std::string_view::npos) {
                return std::string(code);
            }
        }
        start = comma + 1;
    }
    return std::string(fallback.value_or(std::string_view()));
}

}  // namespace sdk
