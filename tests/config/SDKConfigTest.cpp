/*
 * Drives the configuration store through its setters and checks what its getters then give: the
 * base URL and its hash, the states, the server's strings, the tables and the endpoint paths. Most
 * tests use a private store over a small temporary bundle, so they start from untouched defaults.
 * The endpoint tests fill that store from the authored configuration, borrowing the key map of the
 * shared store. The last test reads the shared store itself, over the bundle the build lays out.
 */
#include "foundation/config/SDKConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <vector>

#include "foundation/config/BundleResourceLoader.h"
#include "foundation/config/SDKContext.h"
#include "foundation/encoding/Digest.h"
#include "platform/runtime/NotificationCenter.h"
#include "tests/support/SharedBundle.h"
#include "tests/support/TempDir.h"

namespace sdk {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDefaultURL = "https://default.example";

// A store over a resource bundle whose main file holds only the default base URL.
class SDKConfigTest : public ::testing::Test {
  protected:
    // The members are already built when this body runs, so the loader and the store exist before
    // the main file does. That works only because the file is read on first use and not on
    // construction.
    SDKConfigTest() {
        fs::create_directories(dir_.path() / "Tag.bundle");
        std::ofstream(dir_.path() / "Tag.bundle" / BundleResourceLoader::kMainFileName)
            << nlohmann::json{{"defaultBaseURL", kDefaultURL}}.dump();
    }

    // The store points at the loader and the loader at the folder, so they are declared in this
    // order and destroyed in reverse.
    testsupport::TempDir dir_;
    BundleResourceLoader loader_{dir_.path() / "Tag.bundle",
                                 [] { return std::vector<std::string>{"en"}; }};
    SDKConfig config_{&loader_};
};

TEST_F(SDKConfigTest, BaseURLTakesANonBlankOverrideOnEveryRead) {
    struct Step {
        std::optional<std::string> override;
        std::string expected;
    };
    // One store through all steps: the cache carries over from step to step.
    const std::vector<Step> steps = {
        {std::nullopt, kDefaultURL},
        {"", kDefaultURL},
        {" \n\t", kDefaultURL},
        {"https://override.example", "https://override.example"},
        {"https://later.example", "https://later.example"},
        {std::nullopt, "https://later.example"},  // the cache keeps the last override
    };
    for (const Step& step : steps) {
        config_.setBaseURLOverride(step.override);
        EXPECT_EQ(config_.baseURL(), step.expected) << step.override.value_or("(none)");
    }
}

TEST_F(SDKConfigTest, BaseURLHashKeepsTheFirstURLItSawOrTheServersValue) {
    const std::string first = Digest::md5HexOfText(kDefaultURL);
    // This first read fixes the hash. The override below changes the base URL but not the hash,
    // and only an explicitly set value replaces it.
    EXPECT_EQ(config_.baseURLHash(), first);
    config_.setBaseURLOverride("https://override.example");
    EXPECT_EQ(config_.baseURL(), "https://override.example");
    EXPECT_EQ(config_.baseURLHash(), first);
    config_.setBaseURLHash("from-the-init-response");
    EXPECT_EQ(config_.baseURLHash(), "from-the-init-response");
}

TEST_F(SDKConfigTest, EveryStateSetPostsItsNumberAlsoWhenUnchanged) {
    // The observers write into these local lists by reference, so what was posted can be compared
    // after the setters return.
    std::vector<nlohmann::json> initPosts;
    std::vector<nlohmann::json> loginPosts;
    auto& center = platform::NotificationCenter::shared();
    const auto initToken =
        center.addObserver(SDKContext::sdkInitFinishedNotification(),
                           [&](const nlohmann::json& object) { initPosts.push_back(object); });
    const auto loginToken =
        center.addObserver(SDKContext::loginFinishedNotification(),
                           [&](const nlohmann::json& object) { loginPosts.push_back(object); });

    config_.setInitState(InitState::done);
    // Setting the same state again is deliberate: it must post a second time.
    config_.setInitState(InitState::done);
    config_.setLoginState(LoginState::loggedIn);

    // Observers get the state as a bare number: done arrives as 2 and loggedIn as 3, so
    // renumbering either enum changes what they receive. The lists are compared without running a
    // loop, so the posts must arrive before the setter returns.
    EXPECT_EQ(initPosts, (std::vector<nlohmann::json>{2, 2}));
    EXPECT_EQ(loginPosts, (std::vector<nlohmann::json>{3}));
    EXPECT_EQ(config_.initState(), InitState::done);
    EXPECT_EQ(config_.loginState(), LoginState::loggedIn);
    EXPECT_EQ(SDKContext::sdkInitFinishedNotification(), "SDKInitFinishedNotification");
    EXPECT_EQ(SDKContext::loginFinishedNotification(), "LoginFinishedNotification");
}

TEST_F(SDKConfigTest, BeforeTheInitResponseOnlyTheDefaultsStand) {
    EXPECT_EQ(config_.initState(), InitState::idle);
    EXPECT_EQ(config_.loginState(), LoginState::none);
    EXPECT_TRUE(config_.hidesCloseButton());
    EXPECT_FALSE(config_.sdkDisabled());
    EXPECT_FALSE(config_.endpointPaths());
    EXPECT_TRUE(config_.featureSwitches().loggingEnabled);
    EXPECT_FALSE(config_.serverStrings().channelPlatformCode);
    // With no paths set the lookup gives an error value instead of throwing or giving an empty
    // path.
    const auto path = config_.endpointPath("guestLoginPath");
    // Stops the test when a path came back, since taking the error out of the result would then
    // throw.
    ASSERT_TRUE(std::holds_alternative<platform::Error>(path));
    EXPECT_EQ(std::get<platform::Error>(path).code, EndpointPaths::kMissingPathErrorCode);
}

TEST_F(SDKConfigTest, ChannelPlatformModeNeedsAVisibleCode) {
    const std::vector<std::pair<std::optional<std::string>, bool>> cases = {
        {std::nullopt, false}, {"", false}, {" \n\t\u3000", false}, {"cp01", true}};
    for (const auto& [code, mode] : cases) {
        // Fresh strings in each round, so nothing carries over from the case before.
        ServerStrings strings;
        strings.channelPlatformCode = code;
        config_.setServerStrings(strings);
        EXPECT_EQ(config_.channelPlatformMode(), mode) << code.value_or("(none)");
    }
}

TEST_F(SDKConfigTest, TablesLoadOnceWhenManyThreadsReadThemFirst) {
    // One slot per thread, sized beforehand: no two threads write the same element and the list
    // never moves while they run.
    std::vector<const CoreStringTable*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // The index is captured by value, because the loop changes it while the threads are
        // running.
        threads.emplace_back([&, i] { seen[i] = &config_.strings(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const CoreStringTable* table : seen) {
        // Equal addresses mean that all threads got one and the same table, not equal copies.
        EXPECT_EQ(table, seen.front());
        EXPECT_EQ(table->defaultBaseURL, kDefaultURL);
    }
}

// The server's endpoint dictionary as the authored configuration gives it, mapped through the
// configured key map.
EndpointPaths authoredPaths(nlohmann::json endpoints) {
    // A dictionary that does not map to a model fails the calling test here.
    return modelFromJson<EndpointPaths>(endpoints).value();
}

// Read from the source tree, because the fixture's own bundle holds no endpoint paths. Each call
// parses the file anew, so a caller may change its copy.
nlohmann::json authoredEndpoints() {
    std::ifstream file(SDK_SOURCE_DIR "/config/sdk-config.json");
    return nlohmann::json::parse(file).at("serverEndpointPaths");
}

TEST_F(SDKConfigTest, LoginTypesFindTheirPathsAndMissingPathsFailLocally) {
    config_.setEndpointPaths(authoredPaths(authoredEndpoints()));
    // Refers into the store, so it is good only until the paths are set again. The cases below
    // take copies and do not depend on it.
    const auto& paths = *config_.endpointPaths();
    struct Case {
        long loginType;
        std::optional<std::string> path;  // nothing: the call fails locally
    };
    // Types 1, 8 and 9 share the register path. Types 4, 6, 7 and 10 have no path of their own,
    // and neither has a number out of range such as -1.
    const std::vector<Case> cases = {
        {0, paths.guestLoginPath}, {1, paths.registerPath}, {2, paths.accountLoginPath},
        {3, paths.phoneLoginPath}, {4, std::nullopt},       {5, paths.tokenLoginPath},
        {6, std::nullopt},         {7, std::nullopt},       {8, paths.registerPath},
        {9, paths.registerPath},   {10, std::nullopt},      {-1, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto found = config_.loginPath(c.loginType);
        if (c.path) {
            ASSERT_TRUE(std::holds_alternative<std::string>(found)) << c.loginType;
            EXPECT_EQ(std::get<std::string>(found), *c.path);
            EXPECT_EQ(std::get<std::string>(found).rfind("/api/", 0), 0u) << c.loginType;
        } else {
            ASSERT_TRUE(std::holds_alternative<platform::Error>(found)) << c.loginType;
            EXPECT_NE(std::get<platform::Error>(found).message.find("login type"),
                      std::string::npos);
        }
    }

    // A path the server leaves out, or sends empty, fails the call instead of calling the host.
    nlohmann::json partial = authoredEndpoints();
    // The key map comes from the shared store, since the fixture's main file holds none. It is
    // needed because the dictionary is keyed by the server's names and not by the field names.
    const auto& keyMap = SDKConfig::shared().strings().endpointPathsKeyMap;
    partial.erase(keyMap.at("tokenLoginPath").get<std::string>());
    partial[keyMap.at("registerPath").get<std::string>()] = "";
    config_.setEndpointPaths(authoredPaths(partial));
    // Types 1 and 8 run into the emptied register path, type 5 into the erased token path. Both
    // kinds of gap must give the same error code.
    for (long type : {1L, 5L, 8L}) {
        const auto found = config_.loginPath(type);
        ASSERT_TRUE(std::holds_alternative<platform::Error>(found)) << type;
        const platform::Error& error = std::get<platform::Error>(found);
        EXPECT_EQ(error.code, EndpointPaths::kMissingPathErrorCode);
        EXPECT_EQ(error.domain, SDKConfig::shared().strings().apiErrorDomain);
        // The message names the field that lacks a path, not the server's key for it.
        EXPECT_NE(error.message.find(type == 5 ? "tokenLoginPath" : "registerPath"),
                  std::string::npos)
            << error.message;
    }
    // A path that is still there keeps working; one gap does not spoil the others.
    EXPECT_TRUE(std::holds_alternative<std::string>(config_.loginPath(0)));
}

TEST_F(SDKConfigTest, GameAndWebOrdersUseTheirOwnPaths) {
    config_.setEndpointPaths(authoredPaths(authoredEndpoints()));
    // Throws when the lookup gave an error, so a missing path fails the test instead of comparing
    // as different.
    const auto path = [&](std::string_view entry) {
        return std::get<std::string>(config_.endpointPath(entry));
    };
    EXPECT_NE(path("createOrderPath"), path("webCreateOrderPath"));
    EXPECT_NE(path("orderStatusPath"), path("webOrderStatusPath"));
    // An unknown entry name gives an error as well, the same as a path that is not set.
    EXPECT_TRUE(std::holds_alternative<platform::Error>(config_.endpointPath("noSuchPath")));
}

// Uses no fixture, as the point is the real bundle: a text from the main file can be right here
// only if the loader undid the scrambling.
TEST(SharedSDKConfigTest, ReadsTheScrambledMainFileOfTheBuiltBundle) {
    const auto& strings = SDKConfig::shared().strings();
    EXPECT_EQ(strings.textsFileName, "sdk-texts.json");
    EXPECT_TRUE(strings.endpointPathsKeyMap.is_object());
    EXPECT_EQ(SDKContext::sdkVersion(), strings.sdkVersionValue);
    EXPECT_TRUE(SDKConfig::shared().dialogTexts().alertTitle);
    EXPECT_EQ(BundleResourceLoader::shared().resourceBundlePath(),
              fs::path(SDK_APP_BUNDLE_DIR) / (std::string(SDK_TAG) + ".bundle"));
}

}  // namespace
}  // namespace sdk
