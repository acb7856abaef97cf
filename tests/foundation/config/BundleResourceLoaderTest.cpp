#include "foundation/config/BundleResourceLoader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/encoding/KeyPrefixedXor.h"
#include "tests/support/TempDir.h"

namespace sdk {
namespace {

namespace fs = std::filesystem;

// A small model of the main file, the texts file and the list file (the real tables have
// hundreds of entries; the loader treats every model alike).
struct MainModel {
    std::optional<std::string> greeting;
    double size{};
    static const FieldTable<MainModel>& fields() {
        static const FieldTable<MainModel> table{{"greeting", &MainModel::greeting},
                                                 {"size", &MainModel::size}};
        return table;
    }
};

struct TextsModel {
    std::optional<std::string> title;
    std::optional<std::string> ok;
    static const FieldTable<TextsModel>& fields() {
        static const FieldTable<TextsModel> table{{"title", &TextsModel::title},
                                                  {"ok", &TextsModel::ok}};
        return table;
    }
};

struct Country {
    std::optional<std::string> name;
    static const FieldTable<Country>& fields() {
        static const FieldTable<Country> table{{"name", &Country::name}};
        return table;
    }
};

std::string scrambled(const std::string& text) {
    const auto encoded =
        KeyPrefixedXor::encoded({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    return encoded ? std::string(encoded->begin(), encoded->end()) : std::string();
}

const nlohmann::json kMain = {{"greeting", "hello"},
                              {"size", 12.5},
                              {"textsFileName", "texts.json"},
                              {"listFileName", "list.json"},
                              {"supportedLanguages", "en,zh,ru"}};

class BundleResourceLoaderTest : public ::testing::Test {
  protected:
    fs::path bundle() const { return dir_.path() / "Tag.bundle"; }

    void write(const std::string& name, std::string_view bytes) const {
        fs::create_directories(bundle());
        std::ofstream(bundle() / name, std::ios::binary) << bytes;
    }
    void writeScrambled(const std::string& name, const std::string& text) const {
        const std::string encoded = scrambled(text);
        ASSERT_FALSE(encoded.empty());
        write(name, encoded);
    }
    void writeMain(const nlohmann::json& main = kMain) const {
        write(std::string(BundleResourceLoader::kMainFileName), main.dump());
    }

    BundleResourceLoader loader(std::string language = "en-US") const {
        return BundleResourceLoader(bundle(), [language] { return std::vector{language}; });
    }

    testsupport::TempDir dir_;
};

TEST_F(BundleResourceLoaderTest, ReadsThePlainAndTheScrambledFormAlike) {
    writeMain();
    const MainModel plain = loader().configModel<MainModel>();
    EXPECT_EQ(plain.greeting, "hello");
    EXPECT_EQ(plain.size, 12.5);

    writeScrambled(std::string(BundleResourceLoader::kMainFileName), kMain.dump());
    const MainModel scrambled = loader().configModel<MainModel>();
    EXPECT_EQ(scrambled.greeting, "hello");
    EXPECT_EQ(scrambled.size, 12.5);
}

TEST_F(BundleResourceLoaderTest, BrokenOrMissingFilesAreReportedAndReadAsEmpty) {
    struct Case {
        std::string name;
        std::optional<std::string> bytes;  // nothing: no file
        std::string problem;
    };
    // Every walk over a value this deep would overflow the stack.
    const std::string deepMain =
        R"({"greeting": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    const std::vector<Case> cases = {
        {"missing", std::nullopt, "missing"},
        {"empty", "", "neither JSON nor key-prefixed XOR JSON"},
        {"key only", std::string(16, '\x5a'), "neither JSON nor key-prefixed XOR JSON"},
        {"short", "\x01\x02\x03", "neither JSON nor key-prefixed XOR JSON"},
        {"garbage", std::string(300, '\x7f') + "{", "neither JSON nor key-prefixed XOR JSON"},
        {"truncated JSON", R"({"greeting": "hel)", "neither JSON nor key-prefixed XOR JSON"},
        {"not an object", R"(["greeting"])", "does not hold a JSON object"},
        {"null", "null", "neither JSON nor key-prefixed XOR JSON"},
        {"nested past the limit", deepMain, "nests deeper than 256 levels"},
        {"scrambled, nested past the limit", scrambled(deepMain), "nests deeper than 256 levels"},
    };
    const fs::path mainPath = bundle() / BundleResourceLoader::kMainFileName;
    for (const Case& c : cases) {
        fs::remove_all(bundle());
        fs::create_directories(bundle());
        if (c.bytes) {
            write(std::string(BundleResourceLoader::kMainFileName), *c.bytes);
        }
        testing::internal::CaptureStderr();
        const MainModel model = loader().configModel<MainModel>();
        const std::string reported = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(model.greeting) << c.name;
        EXPECT_EQ(model.size, 0) << c.name;
        EXPECT_NE(reported.find(mainPath.string()), std::string::npos)
            << c.name << ": " << reported;
        EXPECT_NE(reported.find(c.problem), std::string::npos) << c.name << ": " << reported;
    }
}

TEST_F(BundleResourceLoaderTest, ScrambledFilesOfSixteenBytesOrFewerGiveNothing) {
    for (std::size_t length : {0u, 1u, 15u, 16u}) {
        write(std::string(BundleResourceLoader::kMainFileName), std::string(length, '\x11'));
        testing::internal::CaptureStderr();
        EXPECT_TRUE(BundleResourceLoader::jsonAtPath(bundle() / BundleResourceLoader::kMainFileName)
                        .has_value() == false)
            << length;
        testing::internal::GetCapturedStderr();
    }
}

// The tables take their values out of the parsed file: an entry both read must reach both, and
// what a table took is no longer there for other models.
TEST_F(BundleResourceLoaderTest, BothTablesGetTheirEntriesAndOtherModelsTheRest) {
    struct TakenEntry {
        std::optional<std::string> defaultBaseURL;
        static const FieldTable<TakenEntry>& fields() {
            static const FieldTable<TakenEntry> table{
                {"defaultBaseURL", &TakenEntry::defaultBaseURL}};
            return table;
        }
    };
    nlohmann::json main = kMain;
    main["defaultBaseURL"] = "https://base.example";
    main["minInputLength"] = 6;
    main["logLineFormat"] = "%d %m";
    writeScrambled(std::string(BundleResourceLoader::kMainFileName), main.dump());
    const BundleResourceLoader once = loader();

    EXPECT_EQ(once.coreStringTable().defaultBaseURL, "https://base.example");
    EXPECT_EQ(once.uiStyleConfig().minInputLength, 6);
    for (const StringModel* shared : {static_cast<const StringModel*>(&once.coreStringTable()),
                                      static_cast<const StringModel*>(&once.uiStyleConfig())}) {
        EXPECT_EQ(shared->logLineFormat, "%d %m");
        EXPECT_EQ(shared->textsFileName, "texts.json");
        EXPECT_EQ(shared->supportedLanguages, "en,zh,ru");
    }
    EXPECT_EQ(once.configModel<MainModel>().greeting, "hello");
    EXPECT_EQ(once.configModel<MainModel>().size, 12.5);
    EXPECT_FALSE(once.configModel<TakenEntry>().defaultBaseURL);
}

TEST_F(BundleResourceLoaderTest, WithoutAResourceBundleEveryModelIsEmpty) {
    const BundleResourceLoader none(std::nullopt, [] { return std::vector<std::string>{"en"}; });
    EXPECT_FALSE(none.configModel<MainModel>().greeting);
    EXPECT_FALSE(none.localizedModel<TextsModel>().title);
    EXPECT_TRUE(none.modelsFromListFile<Country>().empty());
}

TEST_F(BundleResourceLoaderTest, ReadsEachFileOnceForTheLoadersLife) {
    writeMain();
    const BundleResourceLoader once = loader();
    EXPECT_EQ(once.configModel<MainModel>().greeting, "hello");
    writeMain({{"greeting", "changed"}});
    EXPECT_EQ(once.configModel<MainModel>().greeting, "hello");
    EXPECT_EQ(loader().configModel<MainModel>().greeting, "changed");
}

TEST_F(BundleResourceLoaderTest, TextsComeInTheChosenLanguageWithoutFallbackPerKey) {
    writeMain();
    write("texts.json", R"({
        "title": {"en": "Notice", "zh": "提示", "ru": "Уведомление"},
        "ok": {"en": "OK"},
        "plain": "a string, not a language map",
        "number": 5
    })");
    const TextsModel english = loader("en-GB").localizedModel<TextsModel>();
    EXPECT_EQ(english.title, "Notice");
    EXPECT_EQ(english.ok, "OK");

    const BundleResourceLoader chinese = loader("zh-Hans-CN");
    const TextsModel zh = chinese.localizedModel<TextsModel>();
    EXPECT_EQ(zh.title, "提示");
    EXPECT_FALSE(zh.ok) << "no fallback to another language for one key";
    EXPECT_EQ(chinese.resolvedTexts(), (nlohmann::json{{"title", "提示"}}));
}

TEST_F(BundleResourceLoaderTest, ChoosesTheFirstSupportedLanguageThePreferredOneContains) {
    struct Case {
        std::string preferred;
        std::string supported;
        std::string chosen;
    };
    const std::vector<Case> cases = {
        {"zh-Hans-CN", "en,zh", "zh"},
        {"zh-Hans-CN", "en,fr", "en"},
        {"ru-RU", "en,zh,ru", "ru"},
        {"en-US", "en,zh,ru", "en"},
        {"de-DE", "en,zh,ru", "en"},
        {"", "en,zh", "en"},
        {"zh-CN", " en , zh ", "zh"},
        {"zh-CN", ",,en,zh", "zh"},  // blank codes are skipped, never matched
        {"fr-FR", ", ,en,zh", "en"},
        {"fr-FR", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BundleResourceLoader::preferredTextLanguage(c.preferred, c.supported), c.chosen)
            << c.preferred << " with " << c.supported;
    }
}

// Sets the locale variables for one scope and restores them afterwards.
class LocaleEnvironment {
  public:
    explicit LocaleEnvironment(const std::map<std::string, std::string>& values) {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            if (const char* old = std::getenv(name)) {
                saved_[name] = old;
            }
            const auto value = values.find(name);
            if (value != values.end()) {
                setenv(name, value->second.c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }
    ~LocaleEnvironment() {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const auto old = saved_.find(name);
            if (old != saved_.end()) {
                setenv(name, old->second.c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }

  private:
    std::map<std::string, std::string> saved_;
};

TEST_F(BundleResourceLoaderTest, TakesTheLanguageFromTheLocaleEnvironment) {
    writeMain();
    struct Case {
        std::map<std::string, std::string> environment;
        std::string chosen;
    };
    const std::vector<Case> cases = {
        {{{"LANG", "zh_CN.UTF-8"}}, "zh"},
        {{{"LANG", "ru_RU.UTF-8"}}, "ru"},
        {{{"LANGUAGE", "ru_RU:en_US"}, {"LANG", "zh_CN.UTF-8"}}, "ru"},
        {{{"LC_ALL", "zh_TW.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "zh"},
        {{{"LC_MESSAGES", "ru_UA.UTF-8"}, {"LANG", "en_US.UTF-8"}}, "ru"},
        {{{"LANG", "C"}}, "en"},
        {{{"LANG", "de_DE.UTF-8"}}, "en"},
        {{}, "en"},
    };
    for (const Case& c : cases) {
        const LocaleEnvironment environment(c.environment);
        const BundleResourceLoader fromEnvironment(bundle());
        EXPECT_EQ(fromEnvironment.preferredTextLanguage(), c.chosen)
            << (c.environment.empty() ? "no locale variables" : c.environment.begin()->second);
    }
}

TEST_F(BundleResourceLoaderTest, ListFileGivesOneModelPerObject) {
    writeMain();
    write("list.json", R"([{"name": "China"}, "skipped", {"name": "Russia"}, 7])");
    const auto countries = loader().modelsFromListFile<Country>();
    ASSERT_EQ(countries.size(), 2u);
    EXPECT_EQ(countries[0].name, "China");
    EXPECT_EQ(countries[1].name, "Russia");

    write("list.json", R"({"name": "not a list"})");
    testing::internal::CaptureStderr();
    EXPECT_TRUE(loader().modelsFromListFile<Country>().empty());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("does not hold a JSON array"),
              std::string::npos);
}

}  // namespace
}  // namespace sdk
