#include "foundation/device/AppInfo.h"

#include "foundation/config/ConfigFormat.h"
#include "foundation/config/SDKConfig.h"
#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/Bundle.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SharedBundle.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <fstream>

using platform::TelephonyInfo;
using sdk::AppInfo;
using testsupport::ScopedEnvironment;

namespace {

const std::filesystem::path sampleBundle =
    std::filesystem::path(SDK_SOURCE_DIR) / "tests/fixtures/bundles/Sample.app";

// The sample bundle as the main bundle, a fresh container and English settings. The shared
// app bundle, whose configuration the names come from, is the main bundle again afterwards.
class AppInfoTest : public ::testing::Test {
  protected:
    AppInfoTest() { platform::Bundle::setMain(sampleBundle); }
    ~AppInfoTest() override { platform::Bundle::setMain(sharedBundle_); }

    const std::filesystem::path sharedBundle_ = platform::Bundle::main().path();

    testsupport::TempDir container_;
    ScopedEnvironment containerVariable_{"APP_CONTAINER",
                                         (container_.path() / "app-home").string()};
    ScopedEnvironment language_{"LANGUAGE", std::nullopt};
    ScopedEnvironment all_{"LC_ALL", std::nullopt};
    ScopedEnvironment messages_{"LC_MESSAGES", std::nullopt};
    ScopedEnvironment lang_{"LANG", "en_US.UTF-8"};
};

}  // namespace

TEST_F(AppInfoTest, readsTheBundle) {
    EXPECT_EQ(AppInfo::bundleIdentifier(), "com.example.sample");
    EXPECT_EQ(AppInfo::appVersion(), "2.4.1");
    EXPECT_EQ(AppInfo::appIconPath(), sampleBundle / "AppIcon76x76@2x.png");
}

TEST_F(AppInfoTest, displayNameFallsBackFromLocalizedToPlainToBundleName) {
    EXPECT_EQ(AppInfo::appDisplayName(), "Sample Game");
    {
        const ScopedEnvironment chinese("LANGUAGE", "zh_CN");
        EXPECT_EQ(AppInfo::appDisplayName(), "示例游戏");
    }
    testsupport::TempDir bare;
    std::ofstream(bare.path() / "Info.json") << R"({"CFBundleName": "Bare"})";
    platform::Bundle::setMain(bare.path());
    EXPECT_EQ(AppInfo::appDisplayName(), "Bare");
    EXPECT_EQ(AppInfo::appIconPath(), std::nullopt) << "no icon files named";
}

TEST_F(AppInfoTest, readsTheDeviceAndTheContainer) {
    utsname system{};
    ASSERT_EQ(uname(&system), 0);
    EXPECT_EQ(AppInfo::deviceModel(), system.machine);
    EXPECT_EQ(AppInfo::homeDirectoryName(), "app-home");
    EXPECT_FALSE(AppInfo::deviceName().empty());

    const auto vendor = AppInfo::vendorIdentifier();
    EXPECT_EQ(vendor.size(), 36u);
    EXPECT_EQ(AppInfo::vendorIdentifier(), vendor);

    EXPECT_EQ(AppInfo::advertisingIdentifier(), "00000000-0000-0000-0000-000000000000");
    ASSERT_FALSE(platform::AtomicFile::write(
        container_.path() / "app-home" / "Library" / "Device" / "tracking.json",
        R"({"status":"authorized"})"));
    EXPECT_NE(AppInfo::advertisingIdentifier(), "00000000-0000-0000-0000-000000000000");
}

TEST(AppInfo, cellularServiceNeedsValidCodesAndARadio) {
    using Carrier = TelephonyInfo::Carrier;
    struct Case {
        const char* name;
        TelephonyInfo telephony;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"no SIM", {}, false},
        {"valid", {{{"1", Carrier{"250", "01"}}}, {{"1", "LTE"}}}, true},
        {"no carrier", {{{"1", std::nullopt}}, {{"1", "LTE"}}}, false},
        {"missing country code", {{{"1", Carrier{"", "01"}}}, {{"1", "LTE"}}}, false},
        {"zero network code", {{{"1", Carrier{"250", "00"}}}, {{"1", "LTE"}}}, false},
        {"code not a number", {{{"1", Carrier{"abc", "01"}}}, {{"1", "LTE"}}}, false},
        {"no radio", {{{"1", Carrier{"250", "01"}}}, {}}, false},
        {"empty radio", {{{"1", Carrier{"250", "01"}}}, {{"1", ""}}}, false},
        {"radio of another service", {{{"1", Carrier{"250", "01"}}}, {{"2", "LTE"}}}, false},
        {"second service passes",
         {{{"1", Carrier{"0", "0"}}, {"2", Carrier{"460", "11"}}}, {{"1", "LTE"}, {"2", "NR"}}},
         true},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(AppInfo::hasCellularService(testCase.telephony), testCase.expected)
            << testCase.name;
    }
    EXPECT_FALSE(AppInfo::hasCellularService()) << "this machine has no SIM";
}

TEST(AppInfo, statusAndStateNamesComeFromTheTextTable) {
    const sdk::CoreStringTable& strings = sdk::SDKConfig::shared().strings();
    const auto name = [](const std::optional<std::string>& entry) {
        EXPECT_TRUE(entry && !entry->empty()) << "the configuration lacks a name";
        return entry.value_or("");
    };
    const auto other = [](const std::optional<std::string>& format, long number) {
        EXPECT_TRUE(format && !format->empty()) << "the configuration lacks a format";
        return sdk::ConfigFormat::format(format.value_or(""), {number});
    };
    const std::vector<std::pair<long, std::string>> statuses = {
        {0, name(strings.trackingStatusNotDeterminedName)},
        {1, name(strings.trackingStatusRestrictedName)},
        {2, name(strings.trackingStatusDeniedName)},
        {3, name(strings.trackingStatusAuthorizedName)},
        {7, other(strings.trackingStatusOtherFormat, 7)},
        {-1, other(strings.trackingStatusOtherFormat, -1)}};
    for (const auto& [number, expected] : statuses) {
        EXPECT_EQ(AppInfo::trackingStatusName(number), expected) << number;
    }
    const std::vector<std::pair<long, std::string>> states = {
        {0, name(strings.appStateActiveName)},
        {1, name(strings.appStateInactiveName)},
        {2, name(strings.appStateBackgroundName)},
        {3, other(strings.appStateOtherFormat, 3)}};
    for (const auto& [number, expected] : states) {
        EXPECT_EQ(AppInfo::applicationStateName(number), expected) << number;
    }
}
