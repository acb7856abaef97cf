// Binding a partner identity to the logged-in account, against publisher-server, with the
// partner sign-in recorded.

#include <gtest/gtest.h>

#include "foundation/config/ConfigEntry.h"
#include "tests/core/LoginServerFixture.h"
#include "tests/support/SharedBundle.h"

namespace sdk::testing {
namespace {

using Partner = PartnerServices::Partner;

class PartnerBindIntegrationTest : public LoginServerFixture {
  protected:
    struct Outcome {
        std::optional<nlohmann::json> result;
        std::optional<std::string> message;
    };
    Outcome bind(Partner partner) {
        std::optional<Outcome> outcome;
        auto completion = [&](const std::optional<nlohmann::json>& result,
                              const std::optional<std::string>& message) {
            outcome = Outcome{result, message};
        };
        partner == Partner::social ? manager().partnerFeatures().bindFacebook(completion)
                                   : manager().partnerFeatures().bindVK(completion);
        EXPECT_TRUE(loop.runUntil([&] { return outcome.has_value(); }));
        return outcome.value_or(Outcome{});
    }
    void logIn() {
        guestUser();
        SDKConfig::shared().setLoginState(LoginState::loggedIn);
    }
    const DialogTexts& texts = SDKConfig::shared().dialogTexts();
};

TEST_F(PartnerBindIntegrationTest, TheBindTable) {
    struct Row {
        const char* name;
        Partner partner;
        bool loggedIn;
        bool alreadyBound;
        PartnerServices::PartnerIdentity identity;
        std::optional<int> serverStatus;  // a status the bind call meets
        bool bound;
        std::string message;
        bool signInShown;
    };
    PartnerServices::PartnerIdentity valid;
    valid.userId = "fb-77";
    valid.token = "fb-token-123456";
    valid.authToken = "auth-123456";
    valid.nonce = "nonce-1";
    PartnerServices::PartnerIdentity cancelled;
    cancelled.cancelled = true;
    PartnerServices::PartnerIdentity failed;
    failed.error = "the partner said no";
    const std::vector<Row> rows{
        {"logged out",
         Partner::social,
         false,
         false,
         valid,
         {},
         false,
         entryText(texts.notLoggedInMessage),
         false},
        {"already bound",
         Partner::social,
         true,
         true,
         valid,
         {},
         false,
         entryText(texts.alreadyBoundMessage),
         false},
        {"cancelled",
         Partner::social,
         true,
         false,
         cancelled,
         {},
         false,
         entryText(texts.cancelButtonTitle),
         true},
        {"partner error",
         Partner::community,
         true,
         false,
         failed,
         {},
         false,
         "the partner said no",
         true},
        {"server ok", Partner::social, true, false, valid, std::nullopt, true, "", true},
        {"community ok", Partner::community, true, false, valid, std::nullopt, true, "", true},
        {"server failing", Partner::social, true, false, valid, 500, false, "", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        startManager(false);
        if (row.loggedIn) {
            logIn();
            if (row.alreadyBound) {
                auto user = *harness->sessions().currentUser();
                user.facebookBound = true;
                harness->sessions().saveCurrentUser(user);
            }
        }
        ui.partners->identity = row.identity;
        const std::string path =
            serverPath(row.partner == Partner::social ? "facebookLoginPath" : "vkBindPath");
        if (row.serverStatus) {
            server.queueFault(path, {{"kind", "status"}, {"status", *row.serverStatus}});
        }
        ui.journal.clear();

        const Outcome outcome = bind(row.partner);

        EXPECT_EQ(ui.contains("sign in social") || ui.contains("sign in community"),
                  row.signInShown);
        if (row.bound) {
            ASSERT_TRUE(outcome.result.has_value());
            EXPECT_EQ(*outcome.result, *harness->sessions().loginCallbackPayload());
            EXPECT_FALSE(outcome.message.has_value());
            const auto user = harness->sessions().currentUser();
            EXPECT_TRUE(row.partner == Partner::social ? user->facebookBound : user->vkBound);
        } else {
            EXPECT_FALSE(outcome.result.has_value());
            ASSERT_TRUE(outcome.message.has_value());
            if (!row.message.empty()) {
                EXPECT_EQ(*outcome.message, row.message);
            } else {
                EXPECT_FALSE(outcome.message->empty());
            }
        }
        const auto paths = receivedPaths();
        const bool called = std::find(paths.begin(), paths.end(), path) != paths.end();
        EXPECT_EQ(called, row.bound || row.serverStatus.has_value());
        harness.reset();
        server.control("DELETE", "faults");
    }
}

TEST_F(PartnerBindIntegrationTest, APartnerLoginTurnsThePartnersIdentityIntoASession) {
    PartnerServices::PartnerIdentity valid;
    valid.userId = "vk-5";
    valid.token = "vk-token-123456";
    PartnerServices::PartnerIdentity cancelled;
    cancelled.cancelled = true;
    PartnerServices::PartnerIdentity failed;
    failed.error = "the partner said no";
    struct Row {
        const char* name;
        PartnerServices::PartnerIdentity identity;
        bool serverFails;
        std::string line;  // what the player sees
        bool loggedIn;
    };
    const std::vector<Row> rows{
        {"cancelled", cancelled, false, "toast bottom " + entryText(texts.loginCancelledToast),
         false},
        {"partner error", failed, false,
         "alert " + entryText(texts.alertTitle) + ": the partner said no", false},
        {"server ok", valid, false, "", true},
        {"server failing", valid, true, "alert " + entryText(texts.notLoggedInMessage), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        startManager(false);
        ui.partners->identity = row.identity;
        if (row.serverFails) {
            server.queueFault(serverPath("guestLoginPath"), {{"kind", "status"}, {"status", 500}});
        }
        ui.journal.clear();
        bool completed = false;
        manager().vkLogin([&](const nlohmann::json&) { completed = true; });
        ASSERT_TRUE(loop.runUntil([&] { return completed; }));
        if (!row.line.empty()) {
            EXPECT_TRUE(
                std::any_of(ui.journal.begin(), ui.journal.end(),
                            [&](const std::string& l) { return l.rfind(row.line, 0) == 0; }))
                << row.line;
        }
        EXPECT_EQ(harness->sessions().currentUser().has_value(), row.loggedIn);
        harness.reset();
        server.control("DELETE", "faults");
    }
}

}  // namespace
}  // namespace sdk::testing
