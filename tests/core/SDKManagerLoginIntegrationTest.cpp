// The login state machine and the account flows of the SDK manager against publisher-server,
// with the UI, purchase flow and game recorded.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/SDKManager.h"
#include "foundation/encoding/Digest.h"
#include "tests/core/ManagerHarness.h"
#include "tests/core/RecordingInterfaces.h"
#include "tests/support/PublisherServerProcess.h"
#include "tests/support/SharedBundle.h"
#include "tests/support/WireConfig.h"

namespace sdk {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using platform::MainLoop;

using testsupport::WireConfig;

const json& wire() {
    return WireConfig::file();
}
std::string key(const char* entry) {
    return WireConfig::text(entry);
}
std::string serverPath(const char* property) {
    return WireConfig::serverPath(property);
}
std::string feature(const char* property) {
    return wire()["featureSwitchesKeyMap"][property];
}
std::string actionType(long code) {
    return WireConfig::actionType(code);
}
std::string text(const std::optional<std::string>& value) {
    return value.value_or("");
}

RoleInfo role(std::string name) {
    RoleInfo info;
    info.serverId = "12";
    info.serverName = "North";
    info.roleId = "r-1";
    info.roleName = std::move(name);
    info.roleLevel = "30";
    return info;
}

class SDKManagerLoginIntegrationTest : public ::testing::Test {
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

    // A manager of its own, with init done unless told otherwise, the game as its host; the journal
    // starts empty and records login states from here on.
    void startManager(bool autoGuest, bool initFirst = true) {
        server.patchFeatures({{feature("autoGuestLogin"), autoGuest}});
        harness = std::make_unique<testing::ManagerHarness>(std::vector{server.baseUrl()});
        harness->watchNetwork();
        if (initFirst) {
            manager().requestSDKInit();
            ASSERT_TRUE(loop.runUntil([] { return SDKConfig::shared().initState() == 2; }));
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
        harness->api().guestLogin([&](json) { done = true; },
                                  [&](platform::Error e) { ADD_FAILURE() << e.message; });
        EXPECT_TRUE(loop.runUntil([&] { return done; }));
        server.control("DELETE", "received");
        return *harness->sessions().currentUser();
    }
    bool runUntilJournalHas(const std::string& line) {
        return loop.runUntil([&] { return ui.contains(line); }, 5s);
    }
    std::vector<std::string> receivedPaths() const {
        std::vector<std::string> paths;
        for (const json& request : server.received()) {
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
        return "host login " + harness->sessions().loginCallbackPayload().value_or(json()).dump();
    }
    SDKManager& manager() { return harness->manager(); }

    MainLoop& loop = MainLoop::shared();
    testsupport::PublisherServerProcess server;
    testing::RecordingUI ui;
    std::unique_ptr<testing::ManagerHarness> harness;
};

TEST_F(SDKManagerLoginIntegrationTest, AutoLoginTakesTheBranchOfTheStoredUserAndTheSwitches) {
    enum class Stored { none, tokenAccepted, tokenRejected, serverUnreachable };
    const char* names[] = {"no stored user", "token accepted", "token rejected",
                           "server unreachable"};
    for (Stored stored :
         {Stored::none, Stored::tokenAccepted, Stored::tokenRejected, Stored::serverUnreachable}) {
        for (bool autoGuest : {false, true}) {
            for (bool saved : {false, true}) {
                SCOPED_TRACE(std::string(names[static_cast<int>(stored)]) +
                             (autoGuest ? ", auto guest" : ", screens") +
                             (saved ? ", saved accounts" : ", no saved accounts"));
                startManager(autoGuest);
                auto& sessions = harness->sessions();
                std::optional<std::string> storedId;
                if (stored == Stored::tokenAccepted || stored == Stored::serverUnreachable) {
                    const UserAccount user = guestUser();
                    storedId = user.userId;
                    if (!saved) {
                        sessions.removeSavedAccount(user);
                    }
                } else if (stored == Stored::tokenRejected) {
                    UserAccount ghost;
                    ghost.userId = "424242";
                    ghost.accountName = "ghost";
                    ghost.token = "not-a-token";
                    sessions.saveCurrentUser(ghost);
                }
                if (saved && !storedId) {
                    UserAccount old;
                    old.userId = "777";
                    old.accountName = "old-account";
                    old.token = "old-token";
                    sessions.upsertSavedAccount(old);
                }
                if (stored == Stored::serverUnreachable) {
                    server.queueFault(serverPath("tokenLoginPath"),
                                      {{"kind", "status"}, {"status", 503}});
                }
                ui.journal.clear();

                manager().login();
                const bool loggedIn = stored == Stored::tokenAccepted ||
                                      (stored != Stored::serverUnreachable && autoGuest);
                std::vector<std::string> paths;
                if (stored != Stored::none) {
                    paths.push_back(serverPath("tokenLoginPath"));
                }
                if (loggedIn) {
                    ASSERT_TRUE(runUntilJournalHas("login state 3"));
                    loop.runUntilIdle();
                    EXPECT_EQ(ui.journal.back(), hostLoginLine());
                    if (stored != Stored::tokenAccepted) {
                        paths.push_back(serverPath("guestLoginPath"));
                    }
                    EXPECT_EQ(statesJournal(), (std::vector<std::string>{"1", "2", "3"}));
                } else if (stored == Stored::serverUnreachable) {
                    ASSERT_TRUE(runUntilJournalHas("login state 0"));
                    EXPECT_TRUE(ui.contains(
                        "alert " + text(SDKConfig::shared().dialogTexts().notLoggedInMessage) +
                        ": " + SDKManager::errorMessage(HTTPTransport::httpStatusError(503))))
                        << ::testing::PrintToString(ui.journal);
                    ASSERT_TRUE(sessions.currentUser()) << "the stored user is kept";
                    EXPECT_EQ(sessions.currentUser()->userId, storedId);
                } else {
                    const std::string screen = saved ? "screen 1" : "screen 0";
                    ASSERT_TRUE(runUntilJournalHas(screen));
                    EXPECT_EQ(statesJournal(), (std::vector<std::string>{"1", "2"}));
                    EXPECT_FALSE(sessions.currentUser()) << "a rejected user is not kept";
                }
                loop.runUntilIdle();
                EXPECT_EQ(receivedPaths(), paths);
            }
        }
    }
}

TEST_F(SDKManagerLoginIntegrationTest, TheLoginStatesMoveAsTheGameAndInitSay) {
    struct Case {
        const char* name;
        std::function<void()> run;
        std::vector<std::string> states;
        bool initFirst = true;
    };
    const std::vector<Case> cases{
        {"a login before init waits, and init's end resumes it",
         [&] {
             manager().login();
             loop.runUntilIdle();
             EXPECT_TRUE(receivedPaths().empty());
             manager().requestSDKInit();
             ASSERT_TRUE(runUntilJournalHas("login state 3"));
         },
         {"1", "1", "2", "3"},
         /*initFirst=*/false},
        {"a second login while the first runs only logs",
         [&] {
             manager().login();
             manager().login();
             ASSERT_TRUE(runUntilJournalHas("login state 3"));
             EXPECT_EQ(server.received(serverPath("guestLoginPath")).size(), 1u);
         },
         {"1", "2", "3"}},
        {"a login while logged in tells the game again",
         [&] {
             manager().login();
             ASSERT_TRUE(runUntilJournalHas("login state 3"));
             ui.journal.clear();
             manager().login();
             EXPECT_EQ(ui.journal, (std::vector<std::string>{hostLoginLine()}));
         },
         {}},
        {"logout returns to 0 and tells the game a second after the windows closed",
         [&] {
             manager().login();
             ASSERT_TRUE(runUntilJournalHas("login state 3"));
             ui.journal.clear();
             manager().logout();
             EXPECT_FALSE(harness->sessions().currentUser());
             loop.advance(SDKManager::kLogoutCallbackDelay - 1ms);
             EXPECT_FALSE(ui.contains("host logout"));
             loop.advance(1ms);
             EXPECT_EQ(ui.journal,
                       (std::vector<std::string>{"show HUD in app window", "login state 0",
                                                 "hide ball", "close all windows", "host logout",
                                                 "hide HUD in app window"}));
         },
         {"0"}},
        {"without a host the logout HUD still goes away",
         [&] {
             manager().clearHostDelegate();
             manager().logout();
             loop.advance(SDKManager::kLogoutCallbackDelay);
             EXPECT_EQ(ui.journal.back(), "hide HUD in app window");
         },
         {"0"}},
        {"a failed automatic guest login lets the game ask again",
         [&] {
             server.queueFault(serverPath("guestLoginPath"), {{"kind", "error"}});
             manager().login();
             ASSERT_TRUE(runUntilJournalHas("login state 0"));
             manager().login();
             ASSERT_TRUE(runUntilJournalHas("login state 3"));
         },
         {"1", "2", "0", "1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startManager(/*autoGuest=*/true, c.initFirst);
        c.run();
        EXPECT_EQ(statesJournal(), c.states) << ::testing::PrintToString(ui.journal);
    }
}

TEST_F(SDKManagerLoginIntegrationTest, TheAnswersActionsRunBeforeStateThreeAndTheGameHearsLast) {
    startManager(/*autoGuest=*/true);
    server.queueFault(serverPath("guestLoginPath"),
                      {{"kind", "merge"},
                       {"body",
                        {{key("actionListKey"),
                          json::array({{{"type", actionType(4)}, {"url", "https://site/news"}},
                                       {{"type", actionType(6)}, {"force", true}}})},
                         {key("loginNoticeURLKey"), "https://site/notice"}}}});
    manager().login();
    ASSERT_TRUE(runUntilJournalHas("login state 3"));
    loop.runUntilIdle();
    EXPECT_EQ(ui.journal,
              (std::vector<std::string>{
                  "login state 1", "login state 2", "hide HUD", "close all screens",
                  "screen 6 https://site/news", "screen 2 [true,\"\"]", "login state 3",
                  "screen 6 https://site/notice", "start store observer",
                  "toast bottom " + text(SDKConfig::shared().dialogTexts().welcomeToastText),
                  "show ball", hostLoginLine()}));
    // The purchase flow now reports to the manager.
    EXPECT_EQ(ui.purchases->delegate.lock().get(), static_cast<PurchaseFlowDelegate*>(&manager()));
}

TEST_F(SDKManagerLoginIntegrationTest, TheRoleReportAnswersTheGameOnlyWhenItWasSentOrRefused) {
    startManager(/*autoGuest=*/true);
    const std::string incomplete =
        "alert " + text(SDKConfig::shared().dialogTexts().alertTitle) + ": " +
        text(SDKConfig::shared().dialogTexts().roleInfoIncompleteMessage);

    manager().submitRoleInfo(role("Hero"));
    EXPECT_EQ(ui.journal, (std::vector<std::string>{"host role report NO"})) << "logged out";

    manager().login();
    ASSERT_TRUE(runUntilJournalHas("login state 3"));
    server.control("DELETE", "received");
    struct Case {
        const char* name;
        RoleInfo role;
        bool fault;
        std::string answer;
        std::size_t sent;
    };
    const std::vector<Case> cases{
        {"complete", role("Hero"), false, "host role report YES", 1},
        {"an empty name", role(""), false, incomplete, 0},
        {"a name of white space", role("  "), false, incomplete, 0},
        {"the server fails", role("Hero"), true, "host role report NO", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.control("DELETE", "received");
        ui.journal.clear();
        if (c.fault) {
            server.queueFault(serverPath("roleReportPath"), {{"kind", "status"}, {"status", 500}});
        }
        manager().submitRoleInfo(c.role);
        if (c.sent) {
            ASSERT_TRUE(runUntilJournalHas(c.answer));
        }
        loop.runUntilIdle();
        EXPECT_EQ(ui.journal, (std::vector<std::string>{c.answer}));
        EXPECT_EQ(server.received(serverPath("roleReportPath")).size(), c.sent);
    }
    const json sent = server.received(serverPath("roleReportPath"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["params"][wire()["roleInfoKeyMap"]["roleName"].get<std::string>()], "Hero");
}

TEST_F(SDKManagerLoginIntegrationTest, PasswordsGoOutAsTheDigestOfWhatWasTyped) {
    startManager(/*autoGuest=*/false);
    bool done = false;
    manager().registerAccount("player-one", "Secret", [&](const json&) { done = true; });
    ASSERT_TRUE(loop.runUntil([&] { return done; }));
    const json params = server.received(serverPath("registerPath")).at(0)["params"];
    EXPECT_EQ(params[key("passwordKey")], Digest::md5HexOfText("Secret"));
    EXPECT_NE(params[key("passwordKey")], Digest::md5HexOfText("secret"));
    EXPECT_TRUE(ui.contains("login state 3"));
}

TEST_F(SDKManagerLoginIntegrationTest, RemovingTheLastSavedAccountReturnsToTheLoginHome) {
    startManager(/*autoGuest=*/false);
    const UserAccount user = guestUser();
    ui.journal.clear();
    int completions = 0;
    manager().removeSavedAccount(*user.accountName, [&](const json&) { ++completions; });
    EXPECT_EQ(ui.journal, (std::vector<std::string>{"close all screens", "screen 0"}));
    EXPECT_EQ(completions, 1);
    manager().removeSavedAccount("nobody-has-this-name", [&](const json&) { ++completions; });
    EXPECT_EQ(completions, 2);
}

}  // namespace
}  // namespace sdk
