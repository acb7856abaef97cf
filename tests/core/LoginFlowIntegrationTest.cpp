// The login state machine against publisher-server: the automatic login's branches, the states
// as the game and init move them, the login answer's actions, logout and the role report.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/config/ConfigEntry.h"
#include "foundation/encoding/Digest.h"
#include "tests/core/LoginServerFixture.h"
#include "tests/support/SharedBundle.h"

namespace sdk {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testing::actionType;
using testing::feature;
using testing::key;
using testing::serverPath;
using testing::wire;

RoleInfo role(std::string name) {
    RoleInfo info;
    info.serverId = "12";
    info.serverName = "North";
    info.roleId = "r-1";
    info.roleName = std::move(name);
    info.roleLevel = "30";
    return info;
}

class LoginFlowIntegrationTest : public testing::LoginServerFixture {};

TEST_F(LoginFlowIntegrationTest, AutoLoginTakesTheBranchOfTheStoredUserAndTheSwitches) {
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

                loginFlow().login();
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
                        "alert " + entryText(SDKConfig::shared().dialogTexts().notLoggedInMessage) +
                        ": " +
                        errorMessage(SDKConfig::shared(), HTTPTransport::httpStatusError(503))))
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

TEST_F(LoginFlowIntegrationTest, TheLoginStatesMoveAsTheGameAndInitSay) {
    struct Case {
        const char* name;
        std::function<void()> run;
        std::vector<std::string> states;
        bool initFirst = true;
    };
    const std::vector<Case> cases{
        {"a login before init waits, and init's end resumes it",
         [&] {
             loginFlow().login();
             loop.runUntilIdle();
             EXPECT_TRUE(receivedPaths().empty());
             manager().initController().requestSDKInit();
             ASSERT_TRUE(runUntilJournalHas("login state 3"));
         },
         {"1", "1", "2", "3"},
         /*initFirst=*/false},
        {"a second login while the first runs only logs",
         [&] {
             loginFlow().login();
             loginFlow().login();
             ASSERT_TRUE(runUntilJournalHas("login state 3"));
             EXPECT_EQ(server.received(serverPath("guestLoginPath")).size(), 1u);
         },
         {"1", "2", "3"}},
        {"a login while logged in tells the game again",
         [&] {
             loginFlow().login();
             ASSERT_TRUE(runUntilJournalHas("login state 3"));
             ui.journal.clear();
             loginFlow().login();
             EXPECT_EQ(ui.journal, (std::vector<std::string>{hostLoginLine()}));
         },
         {}},
        {"logout returns to 0 and tells the game a second after the windows closed",
         [&] {
             loginFlow().login();
             ASSERT_TRUE(runUntilJournalHas("login state 3"));
             ui.journal.clear();
             loginFlow().logout();
             EXPECT_FALSE(harness->sessions().currentUser());
             loop.advance(LoginFlow::kLogoutCallbackDelay - 1ms);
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
             loginFlow().logout();
             loop.advance(LoginFlow::kLogoutCallbackDelay);
             EXPECT_EQ(ui.journal.back(), "hide HUD in app window");
         },
         {"0"}},
        {"a failed automatic guest login lets the game ask again",
         [&] {
             server.queueFault(serverPath("guestLoginPath"), {{"kind", "error"}});
             loginFlow().login();
             ASSERT_TRUE(runUntilJournalHas("login state 0"));
             loginFlow().login();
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

TEST_F(LoginFlowIntegrationTest, TheAnswersActionsRunBeforeStateThreeAndTheGameHearsLast) {
    startManager(/*autoGuest=*/true);
    server.queueFault(serverPath("guestLoginPath"),
                      {{"kind", "merge"},
                       {"body",
                        {{key("actionListKey"),
                          json::array({{{"type", actionType(4)}, {"url", "https://site/news"}},
                                       {{"type", actionType(6)}, {"force", true}}})},
                         {key("loginNoticeURLKey"), "https://site/notice"}}}});
    loginFlow().login();
    ASSERT_TRUE(runUntilJournalHas("login state 3"));
    loop.runUntilIdle();
    EXPECT_EQ(ui.journal,
              (std::vector<std::string>{
                  "login state 1", "login state 2", "hide HUD", "close all screens",
                  "screen 6 https://site/news", "screen 2 [true,\"\"]", "login state 3",
                  "screen 6 https://site/notice", "start store observer",
                  "toast bottom " + entryText(SDKConfig::shared().dialogTexts().welcomeToastText),
                  "show ball", hostLoginLine()}));
    // The purchase flow now reports to the manager.
    EXPECT_EQ(ui.purchases->delegate.lock().get(), static_cast<PurchaseFlowDelegate*>(&manager()));
}

TEST_F(LoginFlowIntegrationTest, TheRoleReportAnswersTheGameOnlyWhenItWasSentOrRefused) {
    startManager(/*autoGuest=*/true);
    const std::string incomplete =
        "alert " + entryText(SDKConfig::shared().dialogTexts().alertTitle) + ": " +
        entryText(SDKConfig::shared().dialogTexts().roleInfoIncompleteMessage);

    loginFlow().submitRoleInfo(role("Hero"));
    EXPECT_EQ(ui.journal, (std::vector<std::string>{"host role report NO"})) << "logged out";

    loginFlow().login();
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
        loginFlow().submitRoleInfo(c.role);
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

}  // namespace
}  // namespace sdk
