// The account screens' operations against publisher-server.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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

// Tests here share one pattern: start the manager without automatic guest login, call an account
// operation, then read what the server received or what the recording UI wrote in its journal.
class AccountOperationsIntegrationTest : public testing::LoginServerFixture {};

TEST_F(AccountOperationsIntegrationTest, PasswordsGoOutAsTheDigestOfWhatWasTyped) {
    startManager(/*autoGuest=*/false);
    bool done = false;
    accounts().registerAccount("player-one", "Secret", [&](const json&) { done = true; });
    ASSERT_TRUE(loop.runUntil([&] { return done; }));
    const json params = server.received(serverPath("registerPath")).at(0)["params"];
    // The digest keeps letter case: "Secret" and "secret" give different values, so a password
    // lowercased before hashing would fail both checks.
    EXPECT_EQ(params[key("passwordKey")], Digest::md5HexOfText("Secret"));
    EXPECT_NE(params[key("passwordKey")], Digest::md5HexOfText("secret"));
    EXPECT_TRUE(ui.contains("login state 3"));
}

TEST_F(AccountOperationsIntegrationTest, RemovingTheLastSavedAccountReturnsToTheLoginHome) {
    startManager(/*autoGuest=*/false);
    const UserAccount user = guestUser();
    // Drops what the start and the guest login wrote, so that the next check can compare the whole
    // journal, order included.
    ui.journal.clear();
    int completions = 0;
    accounts().removeSavedAccount(*user.accountName, [&](const json&) { ++completions; });
    EXPECT_EQ(ui.journal, (std::vector<std::string>{"close all screens", "screen 0"}));
    // No loop run comes between the call and this check, so the completion has to run before
    // removeSavedAccount returns.
    EXPECT_EQ(completions, 1);
    // A name that is not saved still completes, taking the count from 1 to 2, so a caller waiting
    // on the completion is not left hanging.
    accounts().removeSavedAccount("nobody-has-this-name", [&](const json&) { ++completions; });
    EXPECT_EQ(completions, 2);
}

}  // namespace
}  // namespace sdk
