/*
 * Exercises the store that keeps unfinished purchases in a keychain item and hands them to a
 * delegate for verification one at a time. Records are matched by a sameness rule rather than by
 * identity, and adding, updating, removing and queueing all lean on it. Each test works on a
 * keychain in its own temporary folder. The recording delegate never reports back, so a test ends
 * a verification itself through verificationFinished.
 */
#include "payments/PendingPurchaseStore.h"

#include <gtest/gtest.h>

#include "foundation/config/SDKConfig.h"
#include "platform/runtime/Bundle.h"
#include "tests/support/SharedBundle.h"
#include "tests/support/TempDir.h"

namespace sdk {
namespace {

using Record = PurchaseTransactionRecord;
using namespace std::chrono_literals;

// A fixed instant, so the age limits in the sameness rule can be tested to the second.
const Record::Clock::time_point kNow{std::chrono::seconds(1'800'000'000)};

// Builds the JSON text a purchase carries as its application user name; the record reads its order
// number, user, price and currency back out of it.
std::string username(const std::string& order, const std::string& user = "7") {
    return nlohmann::json{
        {"price", "4.99"}, {"order_no", order}, {"user_id", user}, {"currency", "USD"}}
        .dump(2);
}

Record record(const std::string& product, std::optional<std::string> name,
              Record::Clock::time_point created = kNow) {
    return Record::withProduct(SDKConfig::shared(), product, std::move(name), created);
}

// Keeps a copy of each record it is given and leaves the verification running, which lets a test
// look at the queue while it is busy.
struct RecordingVerifier : PendingPurchaseStoreDelegate {
    void verifyRecord(const Record& record) override { verified.push_back(record); }
    std::vector<Record> verified;
};

class PendingPurchaseStoreTest : public ::testing::Test {
  protected:
    // The order of these members matters: the keychain is built on the folder's path and the store
    // on the keychain.
    testsupport::TempDir folder_;
    platform::Keychain keychain_{folder_.path()};
    PendingPurchaseStore store_{SDKConfig::shared(), keychain_, "svc", "acct"};
    RecordingVerifier verifier_;
};

TEST_F(PendingPurchaseStoreTest, RecordsReadTheirOrderFromTheUserName) {
    const Record r = record("gems.60", username("PO1"));
    EXPECT_EQ(r.orderNumber, "PO1");
    EXPECT_EQ(r.userId, "7");
    EXPECT_EQ(r.price, "4.99");
    EXPECT_EQ(r.currency, "USD");
    EXPECT_EQ(r.status, PurchaseRecordStatus::purchasing);

    Record kept = r;
    // The unreadable text still replaces the stored user name; only the values parsed from the
    // earlier one stay.
    kept.setApplicationUsername(SDKConfig::shared(), "{not json");
    EXPECT_EQ(kept.orderNumber, "PO1") << "a malformed text leaves the four values";
    EXPECT_EQ(kept.applicationUsername(), "{not json");
}

// Different products never match. Otherwise transaction ids decide when both records have one,
// then the user names, then creation times less than 60 seconds apart: 59 s matches and 60 s does
// not.
TEST_F(PendingPurchaseStoreTest, SameRecordRules) {
    Record withId = record("gems.60", std::nullopt);
    withId.transactionIdentifier = "T1";
    // Copied so that only the id differs. With equal creation times and no user name, the two
    // would match if the ids were not looked at first.
    Record otherId = withId;
    otherId.transactionIdentifier = "T2";
    struct Case {
        std::string name;
        Record a;
        Record b;
        bool same;
    };
    const std::vector<Case> cases = {
        {"other product", record("gems.60", username("PO1")), record("noads", username("PO1")),
         false},
        {"same transaction id", withId, withId, true},
        {"other transaction id", withId, otherId, false},
        {"same user name", record("gems.60", username("PO1")), record("gems.60", username("PO1")),
         true},
        {"other user name", record("gems.60", username("PO1")), record("gems.60", username("PO2")),
         false},
        {"59 s apart", record("gems.60", std::nullopt), record("gems.60", std::nullopt, kNow + 59s),
         true},
        {"60 s apart", record("gems.60", std::nullopt), record("gems.60", std::nullopt, kNow + 60s),
         false},
    };
    // Sameness has to hold in both directions, since either record may be the stored one.
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.isSameRecord(c.b), c.same) << c.name;
        EXPECT_EQ(c.b.isSameRecord(c.a), c.same) << c.name;
    }
}

TEST_F(PendingPurchaseStoreTest, KeepsRecordsAcrossARestartWithoutReceipts) {
    Record r = record("gems.60", username("PO1"));
    r.transactionIdentifier = "T1";
    r.receipt = "secret-receipt";
    r.retryCount = 2;
    store_.addRecord(r);
    store_.addRecord(r);
    // A second store over the same keychain, service and account stands in for the next run of the
    // app.
    PendingPurchaseStore reopened(SDKConfig::shared(), keychain_, "svc", "acct");
    const auto records = reopened.allRecords();
    ASSERT_EQ(records.size(), 1u) << "adding the same record twice keeps one";
    EXPECT_EQ(records[0].orderNumber, "PO1");
    EXPECT_EQ(records[0].currency, "USD");
    EXPECT_EQ(records[0].transactionIdentifier, "T1");
    EXPECT_EQ(records[0].retryCount, 2);
    EXPECT_FALSE(records[0].receipt) << "receipts are never stored";
    ASSERT_TRUE(records[0].createdAt);
    // Compared with a tolerance, so a stored form that rounds the time by less than a millisecond
    // is accepted.
    EXPECT_LT(std::chrono::abs(*records[0].createdAt - kNow), 1ms);
}

TEST_F(PendingPurchaseStoreTest, BrokenItemsReadAsNoRecords) {
    // Text that is not JSON, an object in place of the list, and a list whose elements are not
    // usable records.
    for (const std::string item : {"{oops", "{\"a\": 1}", "[1, {\"product_id\": 5}]"}) {
        // set() gives back an error on failure, so false means the item was written.
        ASSERT_FALSE(keychain_.set("svc", "acct", item));
        EXPECT_TRUE(store_.allRecords().empty()) << item;
    }
    // About two million unclosed brackets: besides being malformed, the text nests so deep that a
    // parser recursing once per level could run out of stack.
    ASSERT_FALSE(keychain_.set("svc", "acct", std::string(2 * 1024 * 1024, '[')));
    EXPECT_TRUE(store_.allRecords().empty());
}

TEST_F(PendingPurchaseStoreTest, UpdatesAndRemovesTheSameRecord) {
    store_.addRecord(record("gems.60", username("PO1")));
    store_.addRecord(record("gems.60", username("PO2")));
    // Built afresh rather than read back, so the store has to find its own copy through the equal
    // user name. The first record must stay as it was.
    Record second = record("gems.60", username("PO2"));
    second.status = PurchaseRecordStatus::cancelled;
    second.retryCount = 1;
    store_.updateStatus(second);
    store_.updateRetryCount(second);
    auto records = store_.allRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].status, PurchaseRecordStatus::purchasing);
    EXPECT_EQ(records[1].status, PurchaseRecordStatus::cancelled);
    EXPECT_EQ(records[1].retryCount, 1);
    store_.removeRecord(second);
    records = store_.allRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].orderNumber, "PO1");
    store_.removeAllRecords();
    EXPECT_TRUE(store_.allRecords().empty());
    // Removing all records deletes the keychain item itself instead of leaving an empty list in
    // it.
    EXPECT_FALSE(keychain_.get("svc", "acct"));
}

TEST_F(PendingPurchaseStoreTest, QueuesOneVerificationAtATime) {
    store_.setDelegate(&verifier_);
    store_.addRecord(record("gems.60", username("PO1")));
    // The stored record has no transaction id yet, so the two match by user name and the stored
    // one is updated in place, which is why one record remains below.
    Record paid = record("gems.60", username("PO1"));
    paid.transactionIdentifier = "T1";
    paid.receipt = "R";
    store_.verifyRecord(paid);
    store_.verifyRecord(paid);
    ASSERT_EQ(verifier_.verified.size(), 1u) << "the same transaction is verified once";
    EXPECT_EQ(verifier_.verified[0].transactionIdentifier, "T1");
    EXPECT_EQ(verifier_.verified[0].receipt, "R");
    EXPECT_EQ(verifier_.verified[0].status, PurchaseRecordStatus::purchased);
    const auto stored = store_.allRecords();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].status, PurchaseRecordStatus::purchased);
    EXPECT_EQ(stored[0].transactionIdentifier, "T1");

    // This purchase was never added. Verifying it stores it as well, and it waits because T1 has
    // not finished.
    Record other = record("noads", std::nullopt);
    other.transactionIdentifier = "T2";
    store_.verifyRecord(other);
    EXPECT_EQ(verifier_.verified.size(), 1u) << "waits while one runs";
    // Finishing T1 calls the delegate with T2 before returning.
    store_.verificationFinished(paid);
    ASSERT_EQ(verifier_.verified.size(), 2u) << "the next in line starts when one finishes";
    EXPECT_EQ(verifier_.verified[1].transactionIdentifier, "T2");
    EXPECT_TRUE(store_.isVerifying());
    store_.verificationFinished(other);
    EXPECT_FALSE(store_.isVerifying());
    // Finishing a verification only moves the queue on; the records stay until they are removed.
    EXPECT_EQ(store_.allRecords().size(), 2u) << "an unmatched paid record is kept too";
}

TEST_F(PendingPurchaseStoreTest, DefaultItemNamesComeFromTheBundle) {
    PendingPurchaseStore defaults(SDKConfig::shared(), keychain_);
    const std::string bundle = platform::Bundle::main().bundleIdentifier();
    // With an empty identifier the comparisons below would still pass on the bare suffixes.
    ASSERT_FALSE(bundle.empty());
    EXPECT_EQ(defaults.service(), bundle + ".service");
    EXPECT_EQ(defaults.account(), bundle + ".account");
}

}  // namespace
}  // namespace sdk
