#include "core/session/SessionStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/UserDefaults.h"
#include "tests/support/SharedBundle.h"
#include "tests/support/TempDir.h"

namespace sdk {
namespace {

UserAccount user(std::string id, std::string name, long loginType = LoginTypes::kAccount) {
    UserAccount account;
    account.userId = std::move(id);
    account.accountName = std::move(name);
    account.loginType = loginType;
    return account;
}

class SessionStoreTest : public ::testing::Test {
  protected:
    std::filesystem::path file() const { return dir_.path() / "defaults.json"; }
    // A fresh store over the same file, as after a restart of the app.
    void restart() {
        store_.reset();
        defaults_ = std::make_unique<platform::UserDefaults>(file());
        store_ = std::make_unique<SessionStore>(*defaults_);
    }
    SessionStore& store() { return *store_; }

    testsupport::TempDir dir_;
    std::unique_ptr<platform::UserDefaults> defaults_ =
        std::make_unique<platform::UserDefaults>(file());
    std::unique_ptr<SessionStore> store_ = std::make_unique<SessionStore>(*defaults_);
};

TEST_F(SessionStoreTest, UpsertKeepsOneEntryPerUserIdAtItsFirstPlace) {
    struct Step {
        UserAccount account;
        bool accepted;
    };
    struct Case {
        std::string name;
        std::vector<Step> steps;
        std::vector<std::pair<std::string, std::string>> expected;  // id, name in list order
    };
    UserAccount renamed = user("1", "alice-new");
    renamed.token = "t2";
    const std::vector<Case> cases = {
        {"appends new ids in order",
         {{user("1", "alice"), true}, {user("2", "bob"), true}, {user("3", "carol"), true}},
         {{"1", "alice"}, {"2", "bob"}, {"3", "carol"}}},
        {"a second save replaces in place",
         {{user("1", "alice"), true}, {user("2", "bob"), true}, {renamed, true}},
         {{"1", "alice-new"}, {"2", "bob"}}},
        {"an empty or missing id is refused",
         {{user("", "nobody"), false}, {UserAccount{}, false}, {user("2", "bob"), true}},
         {{"2", "bob"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        platform::UserDefaults defaults(dir.path() / "defaults.json");
        SessionStore store(defaults);
        for (const Step& step : c.steps) {
            EXPECT_EQ(store.upsertSavedAccount(step.account), step.accepted);
        }
        std::vector<std::pair<std::string, std::string>> listed;
        for (const auto& account : store.savedAccounts()) {
            listed.emplace_back(*account.userId, *account.accountName);
        }
        EXPECT_EQ(listed, c.expected);
    }
    UserAccount newer = user("1", "alice");
    newer.token = "fresh";
    store().upsertSavedAccount(user("1", "alice"));
    store().upsertSavedAccount(newer);
    EXPECT_EQ(store().savedAccounts().at(0).token, "fresh");
}

TEST_F(SessionStoreTest, TheStoredUserSurvivesARestartWithoutTheNewUserFlagThatOnlyMemoryKeeps) {
    UserAccount account = user("42", "dora", LoginTypes::kPhone);
    account.isNewUser = true;
    account.token = "tok";
    account.password = "5f4dcc3b5aa765d61d8327deb882cf99";
    account.phoneNumber = "5550100";
    account.accounts = nlohmann::json::array({{{"id", "42"}}});
    store().saveCurrentUser(account);
    store().upsertSavedAccount(account);
    EXPECT_TRUE(store().currentUser()->isNewUser);

    restart();
    const auto restored = store().currentUser();
    ASSERT_TRUE(restored);
    EXPECT_FALSE(restored->isNewUser);
    EXPECT_EQ(restored->userId, "42");
    EXPECT_EQ(restored->token, "tok");
    EXPECT_EQ(restored->password, account.password);
    EXPECT_EQ(restored->loginType, LoginTypes::kPhone);
    EXPECT_EQ(restored->accounts, account.accounts);
    const auto stored = defaults_->getJson(*SDKConfig::shared().strings().currentUserDefaultsKey);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->contains(*SDKConfig::shared().strings().isNewUserKey));
    ASSERT_EQ(store().savedAccounts().size(), 1u);
    EXPECT_FALSE(store().savedAccounts()[0].isNewUser);

    store().clearCurrentUser();
    EXPECT_FALSE(store().currentUser());
    restart();
    EXPECT_FALSE(store().currentUser());
    EXPECT_FALSE(store().loginCallbackPayload());
    EXPECT_EQ(store().savedAccounts().size(), 1u) << "clearing the user keeps the saved accounts";
}

TEST_F(SessionStoreTest, TheLoginPayloadHoldsIdNameAndTokenWhenPresent) {
    const auto& strings = SDKConfig::shared().strings();
    EXPECT_FALSE(store().loginCallbackPayload());

    UserAccount account = user("7", "eve");
    store().saveCurrentUser(account);
    EXPECT_EQ(*store().loginCallbackPayload(),
              (nlohmann::json{{*strings.idKey, "7"}, {*strings.nameKey, "eve"}}));

    account.token = "abc";
    store().saveCurrentUser(account);
    EXPECT_EQ(*store().loginCallbackPayload(),
              (nlohmann::json{
                  {*strings.idKey, "7"}, {*strings.nameKey, "eve"}, {*strings.tokenKey, "abc"}}));
}

TEST_F(SessionStoreTest, SavedAccountsAreFoundAndRemovedByNameIdAndLoginType) {
    store().upsertSavedAccount(user("1", "guest-1", LoginTypes::kGuest));
    store().upsertSavedAccount(user("2", "bob"));
    store().upsertSavedAccount(user("3", "bob"));

    EXPECT_EQ(store().savedAccountWithName("bob")->userId, "2");
    EXPECT_FALSE(store().savedAccountWithName(""));
    EXPECT_FALSE(store().savedAccountWithName("nobody"));
    EXPECT_EQ(store().savedAccountWithLoginType(LoginTypes::kGuest)->userId, "1");
    EXPECT_FALSE(store().savedAccountWithLoginType(LoginTypes::kVK));

    EXPECT_FALSE(store().removeSavedAccountWithName("nobody"));
    EXPECT_EQ(store().savedAccounts().size(), 3u);
    EXPECT_TRUE(store().removeSavedAccountWithName("bob"));
    EXPECT_EQ(store().savedAccountWithName("bob")->userId, "3");
    EXPECT_FALSE(store().removeSavedAccount(user("2", "")));
    EXPECT_TRUE(store().removeSavedAccount(user("1", "")));
    ASSERT_EQ(store().savedAccounts().size(), 1u);
    EXPECT_EQ(store().savedAccounts()[0].userId, "3");
}

TEST_F(SessionStoreTest, BrokenStoredEntriesAreSkippedAndNeverLost) {
    const auto& strings = SDKConfig::shared().strings();
    defaults_->setJson(*strings.savedAccountsDefaultsKey,
                       nlohmann::json::array({"junk", {{"id", "5"}, {"name", "fay"}}, 17}));
    defaults_->setJson(*strings.currentUserDefaultsKey, "not an object");
    restart();
    EXPECT_FALSE(store().currentUser());
    ASSERT_EQ(store().savedAccounts().size(), 1u);
    EXPECT_EQ(store().savedAccounts()[0].accountName, "fay");
    store().upsertSavedAccount(user("6", "gus"));
    EXPECT_EQ(defaults_->getJson(*strings.savedAccountsDefaultsKey)->size(), 4u);
}

}  // namespace
}  // namespace sdk
