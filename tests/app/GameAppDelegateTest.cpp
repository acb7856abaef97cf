/*
 * Checks the application delegate on its own, without running the SDK's login or pay flows. Calls
 * made on the delegate come back through the process-wide HostResultBridge to a receiver that
 * writes each one down as text, so a test compares the whole ordered list. The remaining tests ask
 * the delegate directly for its registration, orientations and bundle value.
 */
#include "app/GameAppDelegate.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/velmora/HostResultBridge.h"
#include "engine/velmora/HostResultReceiver.h"
#include "platform/runtime/Bundle.h"
#include "tests/support/TempDir.h"

namespace {

class RecordingReceiver : public velmora::HostResultReceiver {
  public:
    std::vector<std::string> results;

    void loginResult(const std::string& json) override { results.push_back("login " + json); }
    void logoutResult(const std::string& text) override {
        results.push_back("logoutResult '" + text + "'");
    }
    void initResult(bool succeeded) override {
        results.push_back(std::string("initResult ") + (succeeded ? "YES" : "NO"));
    }
    void payResult(bool paid) override {
        results.push_back(std::string("payResult ") + (paid ? "YES" : "NO"));
    }
};

class GameAppDelegateTest : public ::testing::Test {
  protected:
    // The bridge is given the address of a fixture member, so TearDown has to clear it before that
    // member is destroyed.
    void SetUp() override { velmora::HostResultBridge::setReceiver(&receiver); }
    void TearDown() override {
        velmora::HostResultBridge::setReceiver(nullptr);
        // One test points the main bundle at temporary folders; this drops that choice for the
        // tests that follow.
        platform::Bundle::setMain(std::nullopt);
    }

    RecordingReceiver receiver;
    sdk::GameAppDelegate delegate;
};

TEST_F(GameAppDelegateTest, IsTheControllerTheEngineCreates) {
    EXPECT_EQ(velmora::HostAppController::registeredSubclassName(), "GameAppDelegate");
    const auto controller = velmora::HostAppController::createRegistered();
    EXPECT_NE(dynamic_cast<sdk::GameAppDelegate*>(controller.get()), nullptr);
}

TEST_F(GameAppDelegateTest, InitAndLogoutAreAnsweredAtOnce) {
    delegate.gameInitRequest();
    delegate.gameLogoutRequest("anything");
    // The text passed to the logout request is not echoed: the game hears an empty string.
    EXPECT_EQ(receiver.results, (std::vector<std::string>{"initResult YES", "logoutResult ''"}));
}

TEST_F(GameAppDelegateTest, TheGameHearsWhetherItsPayWasPaid) {
    delegate.payDidFinish(true);
    delegate.payDidFinish(false);
    EXPECT_EQ(receiver.results, (std::vector<std::string>{"payResult YES", "payResult NO"}));
}

TEST_F(GameAppDelegateTest, EveryWindowIsPortraitOnly) {
    EXPECT_EQ(delegate.supportedInterfaceOrientationsForWindow(nullptr), 2u);
}

TEST_F(GameAppDelegateTest, BundleValueComesFromTheInfoFile) {
    testsupport::TempDir bundle;
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // bundle is set.
    std::ofstream(bundle.path() / "Info.json")
        << R"({"CFBundleIdentifier": "com.example.test", "Rozizozerez_eruvado": "v-1"})";
    platform::Bundle::setMain(bundle.path());
    EXPECT_EQ(delegate.hostBundleValue(), "v-1");

    testsupport::TempDir without;
    std::ofstream(without.path() / "Info.json") << R"({"CFBundleIdentifier": "com.example.test"})";
    platform::Bundle::setMain(without.path());
    // A key missing from the info file reads as JSON null, not as an empty string.
    EXPECT_TRUE(delegate.hostBundleValue().is_null());
}

}  // namespace
