/*
 * Checks how values from the init answer become models and how the request side remembers what it
 * was given. The model tests build JSON with key names taken from the shared string table, so they
 * follow the configuration and not fixed names. The remaining tests cover the host rotation, the
 * device identifier and the common parameters sent with requests. These keep state between calls,
 * so they run in a temporary container, and overrides made on the shared SDKConfig are taken back
 * at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include <string>
#include <vector>

#include "core/network/HostRotation.h"
#include "core/session/CommonParametersSource.h"
#include "foundation/config/ConfigFormat.h"
#include "foundation/config/FeatureSwitches.h"
#include "foundation/config/NoticeModel.h"
#include "foundation/config/SDKConfig.h"
#include "platform/device/Uuid.h"
#include "platform/runtime/UserDefaults.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SharedBundle.h"
#include "tests/support/TempDir.h"

namespace sdk {
namespace {

using nlohmann::json;

const CoreStringTable& strings() {
    return SDKConfig::shared().strings();
}

TEST(InitResponseModelsTest, NoticeTypesGiveTheirPositionAmongTheConfiguredTypes) {
    std::vector<std::string> names;
    // The configured names are one comma-separated string, and the position in it is the action
    // code: the first name is 0 and the last of the nine is 8. Reordering the string would change
    // what every notice type means.
    std::stringstream list(*strings().actionTypeNames);
    for (std::string name; std::getline(list, name, ',');) {
        names.push_back(name);
    }
    ASSERT_EQ(names.size(), 9u);
    for (std::size_t code = 0; code < names.size(); ++code) {
        NoticeModel notice;
        notice.type = names[code];
        EXPECT_EQ(notice.action(), static_cast<long>(code)) << names[code];
    }
    // An unknown, an empty and a missing type all give the same unknown action, so callers have
    // one value to handle.
    for (const auto& type :
         std::vector<std::optional<std::string>>{"no_such_type", "", std::nullopt}) {
        NoticeModel notice;
        notice.type = type;
        EXPECT_EQ(notice.action(), NoticeModel::kUnknownAction);
    }
    // The flag arrives as the text "1" and has to read as true, as the server's values are not
    // always JSON booleans.
    const auto mapped = modelFromJson<NoticeModel>(
        json{{strings().noticeKeyMap["type"].get<std::string>(), names[4]},
             {strings().noticeKeyMap["flag"].get<std::string>(), "1"}});
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->action(), 4);
    EXPECT_TRUE(mapped->flag);
}

TEST(InitResponseModelsTest, LoginMethodsKeepEnabledEntriesAndAreBuiltOnce) {
    const std::string enabled = strings().loginMethodKeyMap["enabled"];
    const std::string icon = strings().loginMethodKeyMap["icon"];
    FeatureSwitches switches;
    // Thirteen entries, of which five stay. true, "true", 1 and "1" count as enabled; 0, "0",
    // "false", null, a list and a missing flag do not. An entry that is no object is dropped
    // without spoiling the others.
    switches.loginMethodSettings = {
        {"phone", {{enabled, true}, {icon, "phone.png"}}},
        {"account", {{enabled, false}}},
        {"guest", {{icon, "guest.png"}}},
        {"facebook", {{enabled, "true"}}},
        {"vk", "not an object"},
        {"email", {{enabled, true}}},
        {"one", {{enabled, 1}}},
        {"oneText", {{enabled, "1"}}},
        {"zero", {{enabled, 0}}},
        {"zeroText", {{enabled, "0"}}},
        {"falseText", {{enabled, "false"}}},
        {"nullFlag", {{enabled, nullptr}}},
        {"listFlag", {{enabled, json::array({true})}}},
    };
    const auto& methods = switches.loginMethods();
    std::vector<std::string> names;
    for (const auto& method : methods) {
        names.push_back(method.name.value_or(""));
        EXPECT_TRUE(method.enabled);
    }
    // Sorted so that the check does not depend on the order in which the list was built.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"email", "facebook", "one", "oneText", "phone"}));

    switches.loginMethodSettings = json::object();
    EXPECT_EQ(switches.loginMethods().size(), 5u) << "a later change does not rebuild the list";

    const auto mapped = modelFromJson<FeatureSwitches>(
        json{{strings().featureSwitchesKeyMap["autoGuestLogin"].get<std::string>(), true}});
    ASSERT_TRUE(mapped);
    EXPECT_TRUE(mapped->autoGuestLogin);
    EXPECT_FALSE(mapped->floatingBall) << "no ball section reads as a ball that is not shown";
}

// The container is declared first because the environment variable and the defaults file both use
// its path. Members are destroyed in reverse, so the folder goes last.
class HostAndDeviceTest : public ::testing::Test {
  protected:
    testsupport::TempDir container;
    testsupport::ScopedEnvironment environment{"APP_CONTAINER", container.path().string()};
    platform::UserDefaults defaults{container.path() / "defaults.json"};
};

TEST_F(HostAndDeviceTest, TheHostRotationWrapsAndRemembersItsIndex) {
    HostRotation single({"http://one"}, defaults);
    // With one host the step from 0 wraps straight back to 0.
    single.advance();
    EXPECT_EQ(single.index(), 0u);
    EXPECT_EQ(single.currentURL(), ConfigFormat::format(*strings().hostURLFormat, {"http://one"}));

    HostRotation three({"http://a", "http://b", "http://c"}, defaults);
    // Advancing the single rotation stored nothing, and a missing value reads as 0.
    EXPECT_EQ(three.storedIndex(), 0);
    std::vector<std::string> visited;
    for (int i = 0; i < 4; ++i) {
        three.advance();
        visited.push_back(three.currentHost());
    }
    // Four steps from index 0 visit 1, 2, 0 and 1, so the wrap happens at the third.
    EXPECT_EQ(visited, (std::vector<std::string>{"http://b", "http://c", "http://a", "http://b"}));
    three.saveIndex();
    // A new object reads the 1 that saveIndex left in the shared defaults. It comes back as
    // stored, although a list of one host has no index 1.
    EXPECT_EQ(HostRotation({"x"}, defaults).storedIndex(), 1);
}

TEST_F(HostAndDeviceTest, TheDeviceIdentifierIsNewUntilTheInitAnswerStoresOne) {
    const std::string first = CommonParametersSource::deviceIdentifier();
    const std::string second = CommonParametersSource::deviceIdentifier();
    EXPECT_TRUE(platform::isUuidString(first));
    EXPECT_NE(first, second) << "nothing stored and no advertising identifier: a new one each read";
    EXPECT_NE(first, "00000000-0000-0000-0000-000000000000");

    // Once stored, the identifier is returned word for word; it need not have the form of a UUID.
    CommonParametersSource::setDeviceIdentifier("SERVER-GIVEN-ID");
    EXPECT_EQ(CommonParametersSource::deviceIdentifier(), "SERVER-GIVEN-ID");
    EXPECT_EQ(CommonParametersSource::current().deviceIdentifier, "SERVER-GIVEN-ID");
}

TEST_F(HostAndDeviceTest, AnEmptyHostOverrideFallsBackToTheAppsOwnValues) {
    auto& config = SDKConfig::shared();
    // Taken before any override, as the value that blank overrides must fall back to. Spaces count
    // as blank just like an empty string.
    const auto own = CommonParametersSource::current();
    config.setBundleIdentifierOverride(std::string("  "));
    config.setAppVersionOverride(std::string(""));
    EXPECT_EQ(CommonParametersSource::current().bundleIdentifier, own.bundleIdentifier);
    EXPECT_EQ(CommonParametersSource::current().appVersion, own.appVersion);
    config.setBundleIdentifierOverride(std::string("com.host.game"));
    config.setAppVersionOverride(std::string("9.9"));
    const auto overridden = CommonParametersSource::current();
    EXPECT_EQ(overridden.bundleIdentifier, "com.host.game");
    EXPECT_EQ(overridden.appVersion, "9.9");
    EXPECT_EQ(overridden.sdkVersion, strings().sdkVersionValue);
    // The shared configuration outlives this test, so the overrides are removed. The parameters
    // read earlier are a snapshot, which is why the JSON below still holds the overridden
    // identifier.
    config.setBundleIdentifierOverride(std::nullopt);
    config.setAppVersionOverride(std::nullopt);
    const json wire = toJson(overridden);
    EXPECT_EQ(wire[strings().commonParametersKeyMap["bundleIdentifier"].get<std::string>()],
              "com.host.game");
}

}  // namespace
}  // namespace sdk
