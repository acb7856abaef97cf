#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/config/CoreStringTable.h"
#include "foundation/config/ModelMapping.h"
#include "foundation/config/UIStyleConfig.h"

namespace sdk {

// Reads the SDK's configuration files from its resource bundle and turns them into models: the
// main configuration file (CoreStringTable, UIStyleConfig), the localized texts file (UITexts,
// DialogTexts) in the player's language, and the area-code list file.
//
// Each file is read at most once per loader, on first use, under a once-flag, so the first reads
// are safe from any thread; its content then stays for the loader's life. Files may be plain JSON
// or key-prefixed XOR JSON, nested no deeper than BoundedJson's limit. A missing or broken file is
// reported on stderr, naming the file and the problem, and then reads as empty: models built from
// it have no values.
class BundleResourceLoader {
  public:
    // The main configuration file's name inside the resource bundle.
    static constexpr std::string_view kMainFileName = "sdk-config.json";

    using LanguageSource = std::function<std::vector<std::string>()>;

    // The process's loader: the main bundle's resource "<sdkTag>.bundle" (SDKConfig::sdkTag,
    // taken at first use) and the user's preferred languages from the locale environment.
    static const BundleResourceLoader& shared();

    // A loader for the resource bundle at the path; nothing means the app has no such bundle.
    explicit BundleResourceLoader(std::optional<std::filesystem::path> resourceBundlePath,
                                  LanguageSource preferredLanguages = {});

    const std::optional<std::filesystem::path>& resourceBundlePath() const {
        return resourceBundlePath_;
    }

    // The two tables of the main configuration file, built together at first use; empty when
    // the file is missing or broken.
    const CoreStringTable& coreStringTable() const;
    const UIStyleConfig& uiStyleConfig() const;
    // A new model of the main configuration file's entries that neither table reads.
    template <MappedModel M>
    M configModel() const {
        static_assert(!std::same_as<M, CoreStringTable> && !std::same_as<M, UIStyleConfig>,
                      "the tables are kept: use coreStringTable() and uiStyleConfig()");
        return modelFromJson<M>(otherMainEntries()).value_or(M{});
    }
    // A new model of the texts in the chosen language.
    template <MappedModel M>
    M localizedModel() const {
        return modelFromJson<M>(resolvedTexts()).value_or(M{});
    }
    // One model per object of the list file, in file order.
    template <MappedModel M>
    std::vector<M> modelsFromListFile() const {
        return modelsFromJson<M>(listFile()).value_or(std::vector<M>{});
    }

    // For every key of the texts file whose value is an object holding the chosen language: the
    // key and that text. An object (empty when the file is missing or broken).
    const nlohmann::json& resolvedTexts() const;
    // The list file's array; null when it is missing or broken.
    const nlohmann::json& listFile() const;

    // The language whose texts are taken: the first supported language (the main configuration
    // file's supportedLanguages) contained in the most preferred language.
    std::string preferredTextLanguage() const;
    // The first code of the comma-separated `supportedLanguages` that the language identifier
    // contains; the list's first code when none does. "zh-Hans-CN" with "en,zh" gives "zh".
    static std::string preferredTextLanguage(std::string_view preferredLanguage,
                                             std::string_view supportedLanguages);

    // The JSON value of a file, read plain or, when the bytes are not JSON, as key-prefixed XOR
    // JSON. Nothing, and a line on stderr, when the file is missing, unreadable or neither.
    static std::optional<nlohmann::json> jsonAtPath(const std::filesystem::path& path);

    // The first thing wrong with the main configuration file or the texts file (their path and
    // what is wrong: missing, unreadable, not a JSON object, no resource bundle), reading both
    // if they were not read yet; nothing when both read.
    std::optional<std::string> configurationProblem() const;

  private:
    // jsonAtPath without the report: the problem is set when nothing is returned.
    static std::optional<nlohmann::json> readJson(const std::filesystem::path& path,
                                                  std::string& problem);
    // A file of the resource bundle by name; nothing (reported) without bundle or name.
    std::optional<std::filesystem::path> resourcePath(const std::optional<std::string>& name,
                                                      std::string_view role) const;
    nlohmann::json readObject(const std::optional<std::filesystem::path>& path) const;
    // Reported on stderr; the first one is kept for configurationProblem().
    void reportProblem(const std::string& subject, std::string_view problem) const;
    // Reads the main file into the two tables and keeps the entries neither table reads.
    void loadMain() const;
    const nlohmann::json& otherMainEntries() const;

    std::optional<std::filesystem::path> resourceBundlePath_;
    LanguageSource preferredLanguages_;

    mutable std::once_flag mainOnce_;
    mutable CoreStringTable coreStrings_;
    mutable UIStyleConfig uiStyle_;
    mutable nlohmann::json otherMainEntries_;
    mutable std::once_flag textsOnce_;
    mutable nlohmann::json texts_;
    mutable std::once_flag listOnce_;
    mutable nlohmann::json list_;
    mutable std::mutex problemMutex_;
    mutable std::optional<std::string> firstProblem_;
};

}  // namespace sdk
