#pragma once

// A manager of the test's own against publisher-server, with the UI, purchase flow and game
// recorded, for the tests of its login flow and account operations.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/SDKManager.h"
#include "tests/core/ManagerHarness.h"
#include "tests/core/RecordingInterfaces.h"
#include "tests/support/PublisherServerProcess.h"
#include "tests/support/WireConfig.h"

namespace sdk::testing {

inline const nlohmann::json& wire() {
    return testsupport::WireConfig::file();
}
inline std::string key(const char* entry) {
    return testsupport::WireConfig::text(entry);
}
inline std::string serverPath(const char* property) {
    return testsupport::WireConfig::serverPath(property);
}
inline std::string feature(const char* property) {
    return wire()["featureSwitchesKeyMap"][property];
}
inline std::string actionType(long code) {
    return testsupport::WireConfig::actionType(code);
}

class LoginServerFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        loop.useTestClock();
        server.start();
    }
    void TearDown() override {
        harness.reset();
        loop.runUntilIdle();
        loop.useRealClock();
    }

    // A manager of its own, with init done unless told otherwise, the game as its host; the
    // journal starts empty and records login states from here on.
    void startManager(bool autoGuest, bool initFirst = true) {
        server.patchFeatures({{feature("autoGuestLogin"), autoGuest}});
        harness = std::make_unique<ManagerHarness>(std::vector{server.baseUrl()});
        harness->watchNetwork();
        if (initFirst) {
            manager().initController().requestSDKInit();
            ASSERT_TRUE(
                loop.runUntil([] { return SDKConfig::shared().initState() == InitState::done; }));
        }
        manager().setHostDelegate(ui.host);
        server.control("DELETE", "received");
        ui.journal.clear();
        ui.loginStates = {};
        ui.recordStates();
        ui.initStates.remove();
    }
    // A real user from a guest login, stored and saved.
    UserAccount guestUser() {
        bool done = false;
        harness->api().guestLogin([&](nlohmann::json) { done = true; },
                                  [&](platform::Error e) { ADD_FAILURE() << e.message; });
        EXPECT_TRUE(loop.runUntil([&] { return done; }));
        server.control("DELETE", "received");
        return *harness->sessions().currentUser();
    }
    bool runUntilJournalHas(const std::string& line) {
        return loop.runUntil([&] { return ui.contains(line); }, std::chrono::seconds(5));
    }
    std::vector<std::string> receivedPaths() const {
        std::vector<std::string> paths;
        for (const nlohmann::json& request : server.received()) {
            paths.push_back(request["path"]);
        }
        return paths;
    }
    std::vector<std::string> statesJournal() const {
        std::vector<std::string> states;
        for (const auto& line : ui.journal) {
            if (line.rfind("login state", 0) == 0) {
                states.push_back(line.substr(12));
            }
        }
        return states;
    }
    std::string hostLoginLine() const {
        return "host login " +
               harness->sessions().loginCallbackPayload().value_or(nlohmann::json()).dump();
    }
    SDKManager& manager() { return harness->manager(); }
    LoginFlow& loginFlow() { return manager().loginFlow(); }
    AccountOperations& accounts() { return manager().accountOperations(); }

    platform::MainLoop& loop = platform::MainLoop::shared();
    testsupport::PublisherServerProcess server;
    RecordingUI ui;
    std::unique_ptr<ManagerHarness> harness;
};

}  // namespace sdk::testing
