#include "platform/device/Device.h"
#include "platform/device/OsRelease.h"
#include "platform/device/Uuid.h"

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using platform::Device;
using platform::OsRelease;

namespace {

// Points the app at a fresh container for the test's life.
class DeviceTest : public ::testing::Test {
  protected:
    std::filesystem::path vendorFile() const {
        return container_.path() / "Library" / "Device" / "vendor-id";
    }

    testsupport::TempDir container_;
    testsupport::ScopedEnvironment environment_{"APP_CONTAINER", container_.path().string()};
};

}  // namespace

TEST(OsRelease, parsesNameAndVersion) {
    struct Case {
        std::string text;
        std::string name;
        std::string version;
    };
    const std::vector<Case> cases = {
        {"PRETTY_NAME=\"Debian GNU/Linux 13 (trixie)\"\nNAME=\"Debian GNU/Linux\"\n"
         "VERSION_ID=\"13\"\nID=debian\n",
         "Debian GNU/Linux", "13"},
        {"NAME=Fedora\nVERSION_ID=40\n", "Fedora", "40"},
        {"# comment\nNAME='Arch Linux'\nBUILD_ID=rolling\n", "Arch Linux", ""},
        {"NAME=\"Say \\\"hi\\\"\"\r\nVERSION_ID=\"1.2\"\r\n", "Say \"hi\"", "1.2"},
        {"garbage without equals\n", "Linux", ""},
        {"", "Linux", ""},
    };
    for (const auto& testCase : cases) {
        const auto release = OsRelease::parse(testCase.text);
        EXPECT_EQ(release.name, testCase.name) << testCase.text;
        EXPECT_EQ(release.versionId, testCase.version) << testCase.text;
    }
}

TEST_F(DeviceTest, nameIsTheHostName) {
    std::ifstream hostname("/proc/sys/kernel/hostname");
    std::string expected;
    std::getline(hostname, expected);
    EXPECT_EQ(Device::shared().name(), expected);
}

TEST_F(DeviceTest, vendorIdentifierIsAVersion4UuidKeptPerContainer) {
    const auto first = Device::shared().identifierForVendor();
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(platform::isUuidString(*first)) << *first;
    EXPECT_EQ((*first)[14], '4');
    EXPECT_NE(std::string("89AB").find((*first)[19]), std::string::npos);
    EXPECT_EQ(Device::shared().identifierForVendor(), first);

    testsupport::TempDir otherContainer;
    const testsupport::ScopedEnvironment other("APP_CONTAINER", otherContainer.path().string());
    const auto second = Device::shared().identifierForVendor();
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(second, first);
}

TEST_F(DeviceTest, vendorIdentifierReplacesABrokenFile) {
    std::filesystem::create_directories(vendorFile().parent_path());
    std::ofstream(vendorFile()) << "not-a-uuid";
    const auto made = Device::shared().identifierForVendor();
    ASSERT_TRUE(made.has_value());
    EXPECT_TRUE(platform::isUuidString(*made));
    EXPECT_EQ(Device::shared().identifierForVendor(), made);
}

TEST_F(DeviceTest, vendorIdentifierIsNothingWhenItCannotBeKept) {
    // A container inside a regular file can never be created.
    std::ofstream(container_.path() / "file") << "x";
    const testsupport::ScopedEnvironment broken("APP_CONTAINER",
                                                (container_.path() / "file" / "app").string());
    EXPECT_EQ(Device::shared().identifierForVendor(), std::nullopt);
}
