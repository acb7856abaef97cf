#include "platform/device/BundleInfo.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using platform::Bundle;
using platform::BundleInfo;

namespace {

const std::filesystem::path sampleBundle =
    std::filesystem::path(SDK_SOURCE_DIR) / "tests/fixtures/bundles/Sample.app";

}  // namespace

TEST(BundleInfo, readsTheAppsEntries) {
    const Bundle bundle(sampleBundle);
    const BundleInfo info(bundle);
    EXPECT_EQ(info.bundleIdentifier(), "com.example.sample");
    EXPECT_EQ(info.bundleName(), "Sample");
    EXPECT_EQ(info.string("CFBundleDisplayName"), "Sample Game");
    EXPECT_EQ(info.shortVersion(), "2.4.1");
    EXPECT_EQ(info.buildVersion(), "241");
    // Entries of the wrong shape are passed over, the rest kept in order.
    EXPECT_EQ(info.urlSchemes(), (std::vector<std::string>{"sample", "sample-login", "fb1234"}));
    EXPECT_EQ(info.usageDescriptions(),
              (std::map<std::string, std::string>{
                  {"NSPhotoLibraryAddUsageDescription", "Saves your account card to Photos."},
                  {"NSUserTrackingUsageDescription", "Lets us show you offers that fit."}}));
    EXPECT_EQ(info.iconFiles(), (std::vector<std::string>{"AppIcon60x60", "AppIcon76x76"}));
}

TEST(BundleInfo, localizedEntriesFollowThePreferredLanguages) {
    const Bundle bundle(sampleBundle);
    const BundleInfo info(bundle);
    struct Case {
        std::vector<std::string> languages;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{"zh-CN"}, "示例游戏"},
        {{"de-AT"}, "Beispielspiel"},  // by language alone
        {{"fr-FR", "de"}, "Beispielspiel"},
        {{"fr-FR"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(info.localizedString("CFBundleDisplayName", testCase.languages),
                  testCase.expected)
            << testCase.languages.size();
    }
    EXPECT_EQ(info.localizedString("CFBundleName", {"zh-CN"}), std::nullopt);
}

TEST(BundleInfo, entriesOfTheWrongTypeReadAsAbsent) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.path() / "fr.lproj");
    std::ofstream(dir.path() / "Info.json")
        << R"({"CFBundleIdentifier": 12, "CFBundleURLTypes": {"CFBundleURLSchemes": ["x"]},
              "CFBundleIcons": "AppIcon", "NSCameraUsageDescription": true})";
    std::ofstream(dir.path() / "fr.lproj" / "InfoPlist.json") << "[not json";
    const Bundle bundle(dir.path());
    const BundleInfo info(bundle);
    EXPECT_EQ(info.bundleIdentifier(), "");
    EXPECT_TRUE(info.urlSchemes().empty());
    EXPECT_TRUE(info.iconFiles().empty());
    EXPECT_TRUE(info.usageDescriptions().empty());
    EXPECT_EQ(info.localizedString("CFBundleDisplayName", {"fr"}), std::nullopt);
}
