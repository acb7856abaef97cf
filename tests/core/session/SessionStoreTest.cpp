/*
 * Checks a session store over files in a temporary folder: a user defaults file for account data
 * and a keychain folder for tokens and passwords. Building a new store over the same files stands
 * for a restart of the app and tells what was written from what was merely held in memory.
 * Building it also moves secrets found in the clear in the defaults into the keychain, and the
 * later tests interrupt that move by a blocked item and by killing the process. The last test
 * takes away the means to write the defaults and expects the session to live on in memory.
 */
#include "core/session/SessionStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/logging/SDKLogger.h"
#include "platform/keychain/Keychain.h"
#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/UserDefaults.h"
#include "tests/support/RandomKill.h"
#include "tests/support/RecordingLogDestination.h"
#include "tests/support/SharedBundle.h"
#include "tests/support/TempDir.h"

namespace sdk {
namespace {

// Sets id, name and login type alone. Token, password and the other fields stay unset, so a test
// adds just the ones it is about.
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
    // A fresh store over the same files, as after a restart of the app.
    void restart() {
        // The old store was built over *defaults_, so it has to go before the next line replaces
        // that object. The new UserDefaults reads the file again, which is how data written by
        // another instance becomes visible.
        store_.reset();
        defaults_ = std::make_unique<platform::UserDefaults>(file());
        store_ = std::make_unique<SessionStore>(*defaults_, keychain_);
    }
    SessionStore& store() { return *store_; }
    // Everything the user defaults file holds, as text.
    std::string defaultsText() const { return platform::AtomicFile::read(file()).value_or(""); }

    // The order of these members matters: the initialisers below use the folder's path, and
    // destruction runs in reverse, so the store goes before the defaults and the keychain it was
    // given.
    testsupport::TempDir dir_;
    platform::Keychain keychain_{dir_.path() / "Keychain"};
    std::unique_ptr<platform::UserDefaults> defaults_ =
        std::make_unique<platform::UserDefaults>(file());
    std::unique_ptr<SessionStore> store_ = std::make_unique<SessionStore>(*defaults_, keychain_);
};

// The user id identifies an entry. Saving a known id replaces the entry where it stands, a new id
// goes to the end, and an account with an empty or missing id is refused with false.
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
    // Same id as alice but another name, so the second case can tell replacing in place from
    // appending: the result is "alice-new" first and "bob" second, not three entries.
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
        // Each case has its own folder and store, so accounts saved by one case do not appear in
        // the list of the next.
        testsupport::TempDir dir;
        platform::UserDefaults defaults(dir.path() / "defaults.json");
        platform::Keychain keychain(dir.path() / "Keychain");
        SessionStore store(defaults, keychain);
        for (const Step& step : c.steps) {
            EXPECT_EQ(store.upsertSavedAccount(step.account), step.accepted);
        }
        std::vector<std::pair<std::string, std::string>> listed;
        for (const auto& account : store.savedAccounts()) {
            // Both optionals hold values here: the store refuses accounts without an id, and the
            // accounts that the cases save successfully have a name.
            listed.emplace_back(*account.userId, *account.accountName);
        }
        EXPECT_EQ(listed, c.expected);
    }
    UserAccount newer = user("1", "alice");
    newer.token = "fresh";
    store().upsertSavedAccount(user("1", "alice"));
    // The name is unchanged this time, which shows that a save replaces the other fields as well,
    // here the missing token by "fresh".
    store().upsertSavedAccount(newer);
    EXPECT_EQ(store().savedAccounts().at(0).token, "fresh");
}

TEST_F(SessionStoreTest, TheStoredUserSurvivesARestartWithoutTheNewUserFlagThatOnlyMemoryKeeps) {
    UserAccount account = user("42", "dora", LoginTypes::kPhone);
    account.isNewUser = true;
    account.token = "tok";
    account.password = "5f933566e6a228758725650790720349";
    account.phoneNumber = "5550100";
    account.accounts = nlohmann::json::array({{{"id", "42"}}});
    store().saveCurrentUser(account);
    store().upsertSavedAccount(account);
    // The flag is true as long as the store that saved the user lives; the same question after
    // restart() must give false.
    EXPECT_TRUE(store().currentUser()->isNewUser);
    const auto identity = store().currentUserIdentity();
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->userId, "42");
    EXPECT_TRUE(identity->isNewUser);

    restart();
    const auto restoredIdentity = store().currentUserIdentity();
    ASSERT_TRUE(restoredIdentity) << "the identity is read from the store like the user";
    EXPECT_EQ(restoredIdentity->userId, "42");
    EXPECT_FALSE(restoredIdentity->isNewUser);
    const auto restored = store().currentUser();
    ASSERT_TRUE(restored);
    EXPECT_FALSE(restored->isNewUser);
    EXPECT_EQ(restored->userId, "42");
    EXPECT_EQ(restored->token, "tok");
    EXPECT_EQ(restored->password, account.password);
    EXPECT_EQ(restored->loginType, LoginTypes::kPhone);
    EXPECT_EQ(restored->accounts, account.accounts);
    // Looks at the raw JSON to show that the flag is not written at all. Checking the restored
    // user alone would not tell this from a flag that is stored and ignored on loading.
    const auto stored = defaults_->getJson(*SDKConfig::shared().strings().currentUserDefaultsKey);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->contains(*SDKConfig::shared().strings().isNewUserKey));
    ASSERT_EQ(store().savedAccounts().size(), 1u);
    EXPECT_FALSE(store().savedAccounts()[0].isNewUser);

    // Checked before and after a restart: the user must be gone from memory and also from the
    // files, or the new store would bring it back.
    store().clearCurrentUser();
    EXPECT_FALSE(store().currentUser());
    EXPECT_FALSE(store().currentUserIdentity());
    restart();
    EXPECT_FALSE(store().currentUser());
    EXPECT_FALSE(store().currentUserIdentity());
    EXPECT_FALSE(store().loginCallbackPayload());
    EXPECT_EQ(store().savedAccounts().size(), 1u) << "clearing the user keeps the saved accounts";
}

TEST_F(SessionStoreTest, TheLoginPayloadHoldsIdNameAndTokenWhenPresent) {
    const auto& strings = SDKConfig::shared().strings();
    EXPECT_FALSE(store().loginCallbackPayload());

    UserAccount account = user("7", "eve");
    store().saveCurrentUser(account);
    // The objects are compared as a whole, so a missing token must leave its key out; a null or
    // empty value under the token key would fail here.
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
    // Two accounts share the name "bob" under different ids, which is allowed. Searching or
    // removing by name takes the first in list order, so id 2 goes first and id 3 is found next.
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
    // Removal by account goes by the id, as the empty names show. Id 2 has already been removed by
    // name, so this returns false, while id 1 is still there.
    EXPECT_FALSE(store().removeSavedAccount(user("2", "")));
    EXPECT_TRUE(store().removeSavedAccount(user("1", "")));
    ASSERT_EQ(store().savedAccounts().size(), 1u);
    EXPECT_EQ(store().savedAccounts()[0].userId, "3");
}

TEST_F(SessionStoreTest, BrokenStoredEntriesAreSkippedAndNeverLost) {
    const auto& strings = SDKConfig::shared().strings();
    // One readable account between a string and a number. Reading the list skips the other two,
    // but the stored array keeps them.
    defaults_->setJson(*strings.savedAccountsDefaultsKey,
                       nlohmann::json::array({"junk", {{"id", "5"}, {"name", "fay"}}, 17}));
    defaults_->setJson(*strings.currentUserDefaultsKey, "not an object");
    restart();
    EXPECT_FALSE(store().currentUser());
    ASSERT_EQ(store().savedAccounts().size(), 1u);
    EXPECT_EQ(store().savedAccounts()[0].accountName, "fay");
    store().upsertSavedAccount(user("6", "gus"));
    // Three stored entries and the new account make four. A store that wrote back just the
    // accounts it could read would leave two and lose the rest.
    EXPECT_EQ(defaults_->getJson(*strings.savedAccountsDefaultsKey)->size(), 4u);
}

// Account data is split between two places: token, password and VK token go to the keychain, while
// names and times stay in the defaults. After a restart both parts must come together again in one
// account.
TEST_F(SessionStoreTest, SecretsAreKeptInTheKeychainAndNeverInTheUserDefaults) {
    UserAccount account = user("42", "dora");
    account.token = "session-token-1";
    account.password = "5f933566e6a228758725650790720349";
    account.vkToken = "vk-token-1";
    account.lastLoginTime = "1700000000";
    store().saveCurrentUser(account);
    store().upsertSavedAccount(account);

    // Read from disk as text, so a secret would be found under whatever key it was stored.
    const std::string text = defaultsText();
    for (const std::string secret :
         {"session-token-1", "5f933566e6a228758725650790720349", "vk-token-1"}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << text;
    }
    EXPECT_NE(text.find("dora"), std::string::npos) << "names stay in the user defaults";
    EXPECT_NE(text.find("1700000000"), std::string::npos) << "and so do times";
    // The current user's secrets are one item, and each saved account has its own, named "saved."
    // and the user id. The file may be read and written by its owner and by nobody else.
    const auto item = keychain_.itemPath("session", "current");
    EXPECT_EQ(std::filesystem::status(item).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    restart();
    EXPECT_EQ(store().currentUser()->token, "session-token-1");
    EXPECT_EQ(store().savedAccounts().at(0).password, account.password);
    EXPECT_EQ(store().loginCallbackPayload()->value(*SDKConfig::shared().strings().tokenKey, ""),
              "session-token-1");

    // Removing an account or clearing the user has to delete the keychain item too, or the secrets
    // would outlive the account they belong to.
    EXPECT_TRUE(store().removeSavedAccount(account));
    EXPECT_FALSE(std::filesystem::exists(keychain_.itemPath("session", "saved.42")));
    store().clearCurrentUser();
    EXPECT_FALSE(std::filesystem::exists(item));
}

// Writes the user defaults as an older version left them: every secret in clear, in the saved
// accounts and again in the current user (the second of them), in that order. False when a
// write fails.
bool writePlainDefaults(const std::filesystem::path& file) {
    const auto& strings = SDKConfig::shared().strings();
    nlohmann::json saved = nlohmann::json::array();
    // Token and password are derived from the id, for example "token-2" and "digest-2" for bob, so
    // a check can work out the expected values from the user id alone.
    for (const auto& [id, name] : {std::pair{"1", "alice"}, {"2", "bob"}, {"3", "carol"}}) {
        saved.push_back({{*strings.idKey, id},
                         {*strings.nameKey, name},
                         {*strings.tokenKey, std::string("token-") + id},
                         {*strings.passwordKey, std::string("digest-") + id}});
    }
    platform::UserDefaults plain(file);
    // The list is written first, and && skips the second write when the first fails. The crash
    // test relies on this order: where a current user exists, the list of three exists as well.
    // saved[1] is bob, hence "token-2" for the current user.
    return plain.setJson(*strings.savedAccountsDefaultsKey, saved) &&
           plain.setJson(*strings.currentUserDefaultsKey, saved[1]);
}

// Starts from defaults with the secrets in the clear. A test calls writePlainDefaults() and then
// restart(), because the move happens when a store is built over the file.
class PlainSessionTest : public SessionStoreTest {
  protected:
    // The qualified name is needed: inside the class the plain one would find this member and not
    // the free function.
    void writePlainDefaults() { ASSERT_TRUE(sdk::writePlainDefaults(file())); }
    // Holds after a finished move and also after one that stopped halfway, when some secrets are
    // still in the defaults. The caller does not have to know where each of them is.
    void expectEverySecretReadable() {
        ASSERT_EQ(store().savedAccounts().size(), 3u);
        for (const auto& account : store().savedAccounts()) {
            EXPECT_EQ(account.token, "token-" + *account.userId);
            EXPECT_EQ(account.password, "digest-" + *account.userId);
        }
        EXPECT_EQ(store().currentUser()->token, "token-2");
    }
};

TEST_F(PlainSessionTest, APlainListMovesToTheKeychainOnce) {
    writePlainDefaults();
    restart();
    // Searches for the prefixes, so one check covers the secrets of all three accounts and the
    // copy in the current user.
    EXPECT_EQ(defaultsText().find("token-"), std::string::npos) << defaultsText();
    EXPECT_EQ(defaultsText().find("digest-"), std::string::npos) << defaultsText();
    expectEverySecretReadable();

    // Moved once: a later start finds nothing to move and changes nothing.
    store().upsertSavedAccount(user("4", "dan"));
    const std::string before = defaultsText();
    restart();
    EXPECT_EQ(defaultsText(), before);
    EXPECT_EQ(store().savedAccounts().size(), 4u);
}

TEST_F(PlainSessionTest, ACrashInTheMiddleOfTheMoveLosesNothingAndTheNextStartFinishesIt) {
    writePlainDefaults();
    // The second account's item cannot be written: the move stops there, as a crash after the
    // first item would stop it.
    const auto blocked = keychain_.itemPath("session", "saved.2");
    // A folder with something in it takes the place of the item's file, so the write of the second
    // account fails while the first one has already succeeded.
    std::filesystem::create_directories(blocked / "in-the-way");
    restart();
    EXPECT_NE(defaultsText().find("token-3"), std::string::npos)
        << "the plain list stays until every secret is in the keychain";
    // Shows that the move had really begun. Without this, a move that failed before its first item
    // would pass the checks as well.
    EXPECT_TRUE(std::filesystem::exists(keychain_.itemPath("session", "saved.1")));
    expectEverySecretReadable();

    // With the obstacle gone, the next start takes up the half-finished move: the first item
    // already exists, and the plain values are still there to be moved.
    std::filesystem::remove_all(blocked);
    restart();
    EXPECT_EQ(defaultsText().find("token-"), std::string::npos) << defaultsText();
    expectEverySecretReadable();
}

// Lays out the older version's defaults in a fresh folder of `root` and starts the store on it,
// which moves the secrets, again and again until killed; one byte on `progress` after each move.
[[noreturn]] void moveForever(const std::filesystem::path& root, int progress) {
    // A new folder for each pass, so a kill can interrupt work in the newest folder alone; the
    // ones before it have completed their move.
    for (int n = 0;; ++n) {
        const auto folder = root / std::to_string(n);
        if (!writePlainDefaults(folder / "defaults.json")) {
            ::_exit(1);
        }
        platform::UserDefaults defaults(folder / "defaults.json");
        const platform::Keychain keychain(folder / "Keychain");
        { SessionStore moving(defaults, keychain); }
        // Written after the store's scope has closed, so the bytes received do not exceed the
        // number of finished moves. A failed write ends the process, as the endless loop has no
        // other way out.
        if (::write(progress, "+", 1) != 1) {
            ::_exit(1);
        }
    }
}

TEST(SessionStoreCrashTest, AKillAtAnyMomentOfTheMoveLosesNoSecretAndTheNextStartFinishesIt) {
    // The moment of the kill is random, so one round proves little; ten rounds hit different
    // points of the move.
    for (int round = 0; round < 10; ++round) {
        testsupport::TempDir root;
        unsigned moved = 0;
        testsupport::killAtRandomMoment([&](int progress) { moveForever(root.path(), progress); },
                                        moved);
        // A fatal assertion inside the helper returns from the helper only, so it has to be
        // checked here before the folders are examined.
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        // Each folder as the kill left it, the last perhaps before its defaults were all laid
        // out: a start over it holds every secret the folder held, and none in the clear.
        for (const auto& entry : std::filesystem::directory_iterator(root.path())) {
            SCOPED_TRACE("round " + std::to_string(round) + ", folder " +
                         entry.path().filename().string());
            platform::UserDefaults defaults(entry.path() / "defaults.json");
            const platform::Keychain keychain(entry.path() / "Keychain");
            // Building the store is the next start of the app: it finishes the move in this
            // folder, and the checks below look at the result.
            SessionStore store(defaults, keychain);
            const auto saved = store.savedAccounts();
            // The list is stored by a single call, so it is either absent, when the kill came
            // before that, or complete with three accounts. One or two would mean that accounts
            // were lost.
            EXPECT_TRUE(saved.empty() || saved.size() == 3u) << saved.size();
            for (const auto& account : saved) {
                EXPECT_EQ(account.token, "token-" + *account.userId);
                EXPECT_EQ(account.password, "digest-" + *account.userId);
            }
            if (const auto current = store.currentUser()) {
                EXPECT_EQ(current->token, "token-2");
                EXPECT_EQ(saved.size(), 3u) << "the current user is written after the list";
            }
            // Read from the file once more after the store has been built, so this tests what is
            // left on disk and not what the objects hold.
            const std::string text = platform::AtomicFile::read(defaults.file()).value_or("");
            EXPECT_EQ(text.find("token-"), std::string::npos) << text;
            EXPECT_EQ(text.find("digest-"), std::string::npos) << text;
        }
    }
}

TEST(SessionStoreWithoutStorageTest, AnUnwritableStoreKeepsTheSessionForTheRunAndLogsOnce) {
    // A regular file where the defaults' folder should be: no write can succeed, even as root.
    testsupport::TempDir dir;
    // The temporary stream is closed at the end of the statement, so the file exists before the
    // defaults are opened below it.
    std::ofstream(dir.path() / "Library") << "not a folder";
    platform::UserDefaults defaults(dir.path() / "Library" / "defaults.json");
    const platform::Keychain keychain(dir.path() / "Keychain");
    SessionStore store(defaults, keychain);
    const auto log = LogDestination::make<testsupport::RecordingLogDestination>();
    // Registered after the store was built, so the single line expected at the end belongs to the
    // calls that follow and not to the start.
    SDKLogger::shared().addDestination(log);

    UserAccount alice = user("1", "alice");
    alice.token = "t1";
    // The defaults cannot be written, so the user, the payload and the token checked below have to
    // come from what the store keeps in memory.
    store.saveCurrentUser(alice);
    ASSERT_TRUE(store.currentUser());
    EXPECT_EQ(store.currentUser()->userId, "1");
    const auto& strings = SDKConfig::shared().strings();
    const auto payload = store.loginCallbackPayload();
    ASSERT_TRUE(payload) << "the game's login callback needs it";
    EXPECT_EQ((*payload)[*strings.idKey], "1");
    EXPECT_EQ((*payload)[*strings.tokenKey], "t1");

    // A logout forgets the user even though the defaults could not be changed.
    store.upsertSavedAccount(alice);
    store.clearCurrentUser();
    EXPECT_FALSE(store.currentUser());
    EXPECT_FALSE(store.loginCallbackPayload());

    const auto lines = log->messagesAt(LogLevels::kInfo);
    SDKLogger::shared().removeDestination(log);
    // Saving the user, saving the account and clearing the user each need the defaults, but the
    // failure is reported once and not per call. The line must name the file, so that a reader of
    // the log can find the cause.
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find(defaults.file().string()), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace sdk
