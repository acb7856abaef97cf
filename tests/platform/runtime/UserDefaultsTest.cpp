#include "platform/runtime/UserDefaults.h"

#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/Bundle.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::AtomicFile;
using platform::UserDefaults;

class UserDefaultsTest : public testing::Test {
  protected:
    fs::path file() const { return dir_.path() / "com.example.game.json"; }
    json onDisk() const { return json::parse(AtomicFile::read(file()).value_or("null")); }

    testsupport::TempDir dir_;
};

TEST_F(UserDefaultsTest, EveryTypeSurvivesAReopen) {
    const json account = {{"uid", "u1"}, {"tokens", {"a", "b"}}};
    const json list = json::array({1, "two", nullptr});
    {
        UserDefaults defaults(file());
        EXPECT_TRUE(defaults.setString("name", "Ünïcode ✓"));
        EXPECT_TRUE(defaults.setBool("flag", true));
        EXPECT_TRUE(defaults.setInteger("big", std::numeric_limits<std::int64_t>::min()));
        EXPECT_TRUE(defaults.setDouble("ratio", 0.1));
        EXPECT_TRUE(defaults.setJson("account", account));
        EXPECT_TRUE(defaults.setJson("list", list));
    }
    const UserDefaults reopened(file());
    EXPECT_EQ(reopened.getString("name"), "Ünïcode ✓");
    EXPECT_EQ(reopened.getBool("flag"), true);
    EXPECT_EQ(reopened.getInteger("big"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(reopened.getDouble("ratio"), 0.1);
    EXPECT_EQ(reopened.getJson("account"), account);
    EXPECT_EQ(reopened.getJson("list"), list);
    EXPECT_EQ(onDisk()["name"], "Ünïcode ✓");
}

TEST_F(UserDefaultsTest, TheFileIsOwnerOnlyAlsoWhenAnOlderOneWasNot) {
    ASSERT_FALSE(AtomicFile::write(file(), "{}"));
    fs::permissions(file(), fs::perms(0644));
    UserDefaults defaults(file());
    ASSERT_TRUE(defaults.setString("k", "v"));
    EXPECT_EQ(fs::status(file()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(UserDefaultsTest, AValueOfAnotherTypeReadsAsAbsent) {
    ASSERT_FALSE(AtomicFile::write(
        file(), R"({"text": "12", "yes": true, "int": 3, "real": 2.5, "huge": 18446744073709551615,
                   "obj": {}})"));
    const UserDefaults defaults(file());
    struct Case {
        const char* key;
        bool isString, isBool, isInteger, isNumber;
    };
    const std::vector<Case> cases = {
        {"text", true, false, false, false},  {"yes", false, true, false, false},
        {"int", false, false, true, true},    {"real", false, false, false, true},
        {"huge", false, false, false, true},  {"obj", false, false, false, false},
        {"none", false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(defaults.getString(c.key).has_value(), c.isString) << c.key;
        EXPECT_EQ(defaults.getBool(c.key).has_value(), c.isBool) << c.key;
        EXPECT_EQ(defaults.getInteger(c.key).has_value(), c.isInteger) << c.key;
        EXPECT_EQ(defaults.getDouble(c.key).has_value(), c.isNumber) << c.key;
        EXPECT_EQ(defaults.getJson(c.key).has_value(), std::string(c.key) != "none") << c.key;
    }
    EXPECT_EQ(defaults.getDouble("int"), 3.0);
}

TEST_F(UserDefaultsTest, RemoveAndContainsAreWrittenThrough) {
    UserDefaults defaults(file());
    EXPECT_FALSE(defaults.contains("k"));
    ASSERT_TRUE(defaults.setInteger("k", 1));
    ASSERT_TRUE(defaults.setInteger("other", 2));
    EXPECT_TRUE(defaults.contains("k"));
    EXPECT_TRUE(defaults.remove("k"));
    EXPECT_FALSE(defaults.contains("k"));
    EXPECT_TRUE(defaults.remove("never-set"));
    EXPECT_EQ(onDisk(), (json{{"other", 2}}));
}

TEST_F(UserDefaultsTest, ABrokenFileReadsAsEmptyAndIsKeptAsideAtTheNextChange) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"truncated", R"({"user": {"uid": "u1", "tok)"},
        {"array", "[1, 2]"},
        {"empty", ""},
        {"binary", std::string("\0\xff\xfe", 3)},
        {"nested past the depth bound",
         std::string(R"({"user": )") + std::string(120000, '[') + std::string(120000, ']') + "}"},
    };
    for (const auto& [name, contents] : cases) {
        ASSERT_FALSE(AtomicFile::write(file(), contents));
        testing::internal::CaptureStderr();
        UserDefaults defaults(file());
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << name << ": " << printed;
        EXPECT_NE(printed.find(file().string()), std::string::npos) << printed;
        EXPECT_FALSE(defaults.contains("user")) << name;
        EXPECT_EQ(AtomicFile::read(file()), contents) << name << " was overwritten by reading";

        testing::internal::CaptureStderr();
        EXPECT_TRUE(defaults.setBool("fresh", true));
        EXPECT_TRUE(defaults.setBool("second", true));
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(onDisk(), (json{{"fresh", true}, {"second", true}})) << name;
        EXPECT_EQ(AtomicFile::read(file().string() + ".broken"), contents) << name;
    }
}

TEST_F(UserDefaultsTest, ValuesWithoutAJsonFormAreRefusedAndChangeNothing) {
    UserDefaults defaults(file());
    ASSERT_TRUE(defaults.setString("kept", "v"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(defaults.setString("bad", "\xff\xfe not UTF-8"));
    EXPECT_FALSE(defaults.setString("\xc3", "key not UTF-8"));
    EXPECT_FALSE(defaults.setJson("nested", json{{"x", "\xc3("}}));
    EXPECT_FALSE(defaults.setDouble("nan", std::nan("")));
    EXPECT_FALSE(defaults.setDouble("inf", std::numeric_limits<double>::infinity()));
    testing::internal::GetCapturedStderr();
    for (const char* key : {"bad", "\xc3", "nested", "nan", "inf"}) {
        EXPECT_FALSE(defaults.contains(key)) << key;
    }
    EXPECT_EQ(onDisk(), (json{{"kept", "v"}}));
}

TEST_F(UserDefaultsTest, AFailedWriteIsReportedAndLeavesTheValueUnchanged) {
    ASSERT_FALSE(AtomicFile::write(dir_.path() / "blocker", "a file where a folder should be"));
    UserDefaults defaults(dir_.path() / "blocker" / "prefs.json");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(defaults.setString("k", "v"));
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("blocker"), std::string::npos) << printed;
    EXPECT_FALSE(defaults.contains("k"));
}

TEST_F(UserDefaultsTest, ConcurrentWritersLoseNothing) {
    UserDefaults defaults(file());
    std::vector<std::thread> writers;
    for (int thread = 0; thread < 4; ++thread) {
        writers.emplace_back([&defaults, thread] {
            for (int i = 0; i < 25; ++i) {
                const std::string key = std::to_string(thread) + "." + std::to_string(i);
                EXPECT_TRUE(defaults.setInteger(key, i));
                EXPECT_EQ(defaults.getInteger(key), i);
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(onDisk().size(), 100u);
    EXPECT_EQ(UserDefaults(file()).getInteger("3.24"), 24);
}

TEST_F(UserDefaultsTest, StandardLivesInTheCurrentContainerUnderTheBundleIdentifier) {
    ASSERT_FALSE(AtomicFile::write(dir_.path() / "Game.app/Info.json",
                                   R"({"CFBundleIdentifier": "com.example.game"})"));
    platform::Bundle::setMain(dir_.path() / "Game.app");
    const fs::path first = dir_.path() / "first";
    const fs::path second = dir_.path() / "second";
    {
        testsupport::ScopedEnvironment container("APP_CONTAINER", first.string());
        ASSERT_TRUE(UserDefaults::standard().setString("where", "first"));
        EXPECT_EQ(&UserDefaults::standard(), &UserDefaults::standard());
    }
    {
        testsupport::ScopedEnvironment container("APP_CONTAINER", second.string());
        EXPECT_FALSE(UserDefaults::standard().contains("where"));
    }
    const fs::path expected = first / "Library/Preferences/com.example.game.json";
    EXPECT_EQ(UserDefaults(expected).getString("where"), "first");
}

}  // namespace
