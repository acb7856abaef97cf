#include "platform/runtime/Bundle.h"

#include "platform/runtime/AtomicFile.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using platform::AtomicFile;
using platform::Bundle;

void writeFile(const fs::path& path, const std::string& text) {
    ASSERT_FALSE(AtomicFile::write(path, text)) << path;
}

TEST(Bundle, ReadsItsInfoAndIdentifier) {
    testsupport::TempDir dir;
    writeFile(dir.path() / "Info.json",
              R"({"CFBundleIdentifier": "com.example.game", "CFBundleVersion": "42"})");
    const Bundle bundle(dir.path());
    EXPECT_EQ(bundle.bundleIdentifier(), "com.example.game");
    EXPECT_EQ(bundle.infoDictionary().value("CFBundleVersion", ""), "42");
    EXPECT_EQ(bundle.frameworksPath(), dir.path() / "Frameworks");
}

TEST(Bundle, ABrokenOrMissingInfoGivesAnEmptyObjectAndOneLineNamingIt) {
    struct Case {
        const char* name;
        std::optional<std::string> contents;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt, "missing or unreadable"},
        {"truncated", R"({"CFBundleIdentifier": "com.exa)", "is not JSON"},
        {"array", R"(["com.example.game"])", "not a JSON object"},
        {"empty", "", "is not JSON"},
        {"deep", "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nests deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        if (c.contents) {
            writeFile(dir.path() / "Info.json", *c.contents);
        }
        testing::internal::CaptureStderr();
        const Bundle bundle(dir.path());
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(bundle.infoDictionary(), nlohmann::json::object()) << c.name;
        EXPECT_EQ(bundle.bundleIdentifier(), "") << c.name;
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << c.name << ": " << printed;
        EXPECT_NE(printed.find((dir.path() / "Info.json").string()), std::string::npos) << printed;
        EXPECT_NE(printed.find(c.problem), std::string::npos) << c.name << ": " << printed;
    }
}

TEST(Bundle, AnIdentifierOfTheWrongTypeReadsAsEmpty) {
    testsupport::TempDir dir;
    writeFile(dir.path() / "Info.json", R"({"CFBundleIdentifier": 7})");
    EXPECT_EQ(Bundle(dir.path()).bundleIdentifier(), "");
}

TEST(Bundle, FindsResourcesThatExistAndNothingOutsideTheBundle) {
    testsupport::TempDir dir;
    const fs::path root = dir.path() / "Game.app";
    writeFile(root / "Info.json", "{}");
    writeFile(root / "config.json", "{}");
    writeFile(root / "images/icons/close.png", "png");
    writeFile(root / "LICENSE", "text");
    fs::create_directories(root / "Resources.bundle");
    writeFile(dir.path() / "outside.json", "{}");

    struct Case {
        std::string name, type, subdirectory;
        std::optional<fs::path> expected;
    };
    const std::vector<Case> cases = {
        {"config", "json", "", root / "config.json"},
        {"close", "png", "images/icons", root / "images/icons/close.png"},
        {"LICENSE", "", "", root / "LICENSE"},
        {"Resources", "bundle", "", root / "Resources.bundle"},
        {"absent", "json", "", std::nullopt},
        {"close", "png", "", std::nullopt},
        {"config", "png", "", std::nullopt},
        {"", "json", "", std::nullopt},
        {"../outside", "json", "", std::nullopt},
        {"outside", "json", "..", std::nullopt},
        {"outside", "json", "images/../..", std::nullopt},
        {"outside", "json", dir.path().string(), std::nullopt},
        {".", "", "", std::nullopt},
    };
    const Bundle bundle(root);
    for (const Case& c : cases) {
        EXPECT_EQ(bundle.pathForResource(c.name, c.type, c.subdirectory), c.expected)
            << c.subdirectory << "/" << c.name << "." << c.type;
    }
}

TEST(Bundle, MainIsTheBundleATestSetsAndFollowsAppBundleOtherwise) {
    testsupport::TempDir fixture;
    writeFile(fixture.path() / "Info.json", R"({"CFBundleIdentifier": "com.example.fixture"})");
    Bundle::setMain(fixture.path());
    const Bundle& first = Bundle::main();
    EXPECT_EQ(first.bundleIdentifier(), "com.example.fixture");

    testsupport::TempDir other;
    writeFile(other.path() / "Info.json", R"({"CFBundleIdentifier": "com.example.env"})");
    {
        testsupport::ScopedEnvironment bundle("APP_BUNDLE", other.path().string());
        Bundle::setMain(std::nullopt);
        EXPECT_EQ(Bundle::main().path(), other.path());
        EXPECT_EQ(Bundle::main().bundleIdentifier(), "com.example.env");
    }
    testsupport::ScopedEnvironment unset("APP_BUNDLE", std::nullopt);
    testing::internal::CaptureStderr();  // the test program's folder has no Info.json
    Bundle::setMain(std::nullopt);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Bundle::main().path(), fs::read_symlink("/proc/self/exe").parent_path());
    // A reference taken before a replacement stays usable.
    EXPECT_EQ(first.bundleIdentifier(), "com.example.fixture");
}

}  // namespace
