#include "platform/device/Locale.h"
#include "platform/device/TimeZone.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using platform::Locale;
using platform::TimeZone;
using testsupport::ScopedEnvironment;

namespace {

using Variable = std::optional<std::string>;

struct LocaleEnvironment {
    Variable language, all, messages, lang;
};

class ScopedLocale {
  public:
    explicit ScopedLocale(const LocaleEnvironment& values)
        : language_("LANGUAGE", values.language),
          all_("LC_ALL", values.all),
          messages_("LC_MESSAGES", values.messages),
          lang_("LANG", values.lang) {}

  private:
    ScopedEnvironment language_, all_, messages_, lang_;
};

}  // namespace

TEST(Locale, posixNamesBecomeLanguageIdentifiers) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"zh_CN.UTF-8", "zh-CN"}, {"en_US", "en-US"},
        {"pt_BR@euro", "pt-BR"},  {"DE", "de"},
        {"es_419", "es-419"},     {"fil_PH.utf8", "fil-PH"},
        {"C", std::nullopt},      {"C.UTF-8", std::nullopt},
        {"POSIX", std::nullopt},  {"", std::nullopt},
        {"en_USA", std::nullopt}, {"1a_B2", std::nullopt},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(Locale::identifierFromPosix(name), expected) << name;
    }
}

TEST(Locale, preferredLanguagesComeFromTheEnvironmentInOrder) {
    struct Case {
        LocaleEnvironment environment;
        std::vector<std::string> languages;
        std::string current;
    };
    const std::vector<Case> cases = {
        {{"zh_CN:en_US", std::nullopt, std::nullopt, "ru_RU.UTF-8"},
         {"zh-CN", "en-US", "ru-RU"},
         "ru-RU"},
        {{std::nullopt, "de_DE.UTF-8", "fr_FR", "en_GB"}, {"de-DE", "fr-FR", "en-GB"}, "de-DE"},
        {{"en_US::en", std::nullopt, "en_US", "C"}, {"en-US", "en"}, "en-US"},  // no repeats
        {{std::nullopt, std::nullopt, std::nullopt, "C.UTF-8"}, {"en-US"}, "en-US"},
        {{std::nullopt, std::nullopt, std::nullopt, std::nullopt}, {"en-US"}, "en-US"},
        {{std::nullopt, "C", std::nullopt, "ja_JP"}, {"ja-JP"}, "en-US"},  // LC_ALL decides
    };
    for (const auto& testCase : cases) {
        const ScopedLocale locale(testCase.environment);
        EXPECT_EQ(Locale::preferredLanguages(), testCase.languages)
            << testCase.environment.lang.value_or("-");
        EXPECT_EQ(Locale::currentIdentifier(), testCase.current)
            << testCase.environment.lang.value_or("-");
    }
}

TEST(TimeZone, nameComesFromTzThenTheSystemConfiguration) {
    testsupport::TempDir withFile, withLink, empty;
    std::ofstream(withFile.path() / "timezone") << "Asia/Shanghai\n";
    std::filesystem::create_symlink("/usr/share/zoneinfo/America/Sao_Paulo",
                                    withLink.path() / "localtime");
    struct Case {
        Variable tz;
        std::filesystem::path folder;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Europe/Berlin", empty.path(), "Europe/Berlin"},
        {":Europe/Paris", withFile.path(), "Europe/Paris"},
        {"/usr/share/zoneinfo/Asia/Tokyo", empty.path(), "Asia/Tokyo"},
        {std::nullopt, withFile.path(), "Asia/Shanghai"},
        {"", withLink.path(), "America/Sao_Paulo"},
        {std::nullopt, empty.path(), "UTC"},
    };
    for (const auto& testCase : cases) {
        const ScopedEnvironment tz("TZ", testCase.tz);
        EXPECT_EQ(TimeZone::currentName(testCase.folder), testCase.expected) << testCase.expected;
    }
}
