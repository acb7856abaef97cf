/*
 * Tests the purchase manager alone, against a store bench and with a delegate that holds every
 * verification until the test answers it. A purchase goes from buyProduct through the sheet's
 * answer to the delegate; the result given there decides whether the transaction is finished and
 * its record dropped, or both are kept for a retry. The fixture can replace the manager over the
 * same store folder and keychain, which stands for a restart. Work moves only when the loop runs,
 * so the helpers run it to idle after each step, and observe() has to come before a purchase can
 * start.
 */
#include "payments/PurchaseManager.h"

#include <gtest/gtest.h>

#include "foundation/config/SDKConfig.h"
#include "payments/PurchaseError.h"
#include "platform/runtime/MainLoop.h"
#include "tests/platform/store/StoreTestBench.h"
#include "tests/support/SharedBundle.h"

namespace sdk {
namespace {

using platform::store::TransactionState;
using Record = PurchaseTransactionRecord;

// Holds each verification for the test to answer.
struct HeldVerifier : PurchaseManagerDelegate {
    // Keeping the completion without calling it leaves the manager waiting for a verdict, so a
    // test can look at that state or restart in the middle of it.
    void verifyPurchaseRecord(const Record& record, VerificationCompletion completion) override {
        asked.push_back(record);
        completions.push_back(std::move(completion));
    }
    // The record may be null, so it is copied into an optional; the copy also stays valid after
    // the callback returns.
    void didFailPurchase(const Record* record, const platform::Error& error) override {
        failures.push_back({record ? std::optional<Record>(*record) : std::nullopt, error});
    }
    void purchaseStateDidChange(PurchaseState state) override { states.push_back(state); }
    // Answers the oldest held verification and needs at least one to be held. The completion is
    // taken out of the list before it is called, because calling it may start another verification
    // that adds to the same list.
    void answer(int result) {
        auto completion = std::move(completions.front());
        completions.erase(completions.begin());
        completion(result);
        platform::MainLoop::shared().runUntilIdle();
    }

    std::vector<Record> asked;
    std::vector<VerificationCompletion> completions;
    std::vector<std::pair<std::optional<Record>, platform::Error>> failures;
    std::vector<PurchaseState> states;
};

class PurchaseManagerTest : public ::testing::Test {
  protected:
    PurchaseManagerTest() { restart(); }
    // The main loop is shared by the whole process, so the real clock is put back here for tests
    // that switched to the test clock.
    ~PurchaseManagerTest() override {
        manager_.reset();
        platform::MainLoop::shared().useRealClock();
    }

    // A new manager over the same store folder and keychain, as after a restart.
    void restart() {
        // The old manager refers to the store that reopen() replaces, so it has to go first.
        manager_.reset();
        bench_.reopen();
        manager_ = std::make_unique<PurchaseManager>(SDKConfig::shared(), *bench_.store, keychain_);
        manager_->setDelegate(&verifier_);
    }
    void observe() {
        manager_->startObserving("svc", "acct");
        bench_.idle();
    }
    // Buys gems.60 for order PO1 and confirms the sheet.
    void buy(const std::string& order = "PO1", bool confirm = true) {
        // A failed assertion in this helper leaves only the helper, so the calling test goes on
        // and its own checks must notice. With confirm false the sheet is cancelled.
        manager_->buyProduct("7", "gems.60", order);
        bench_.idle();
        ASSERT_FALSE(bench_.answers.empty());
        auto answer = std::move(bench_.answers.back());
        bench_.answers.pop_back();
        answer(confirm);
        bench_.idle();
    }
    std::vector<Record> stored() const { return manager_->recordStore()->allRecords(); }
    const std::vector<platform::store::TransactionRef>& queued() {
        return bench_.queue().transactions();
    }

    storetest::StoreBench bench_;
    // Lives inside the bench's folder, so the bench must be declared before it.
    platform::Keychain keychain_{bench_.folder.path() / "Keychain"};
    HeldVerifier verifier_;
    std::unique_ptr<PurchaseManager> manager_;
};

TEST_F(PurchaseManagerTest, APaidPurchaseIsVerifiedWithItsOrderAndReceipt) {
    observe();
    buy();
    ASSERT_EQ(verifier_.asked.size(), 1u);
    const Record& asked = verifier_.asked[0];
    EXPECT_EQ(asked.orderNumber, "PO1");
    EXPECT_EQ(asked.userId, "7");
    EXPECT_EQ(asked.price, "4.99");
    EXPECT_EQ(asked.currency, "USD");
    ASSERT_TRUE(asked.receipt && asked.transactionIdentifier);
    EXPECT_EQ(asked.transactionIdentifier, queued().at(0)->transactionIdentifier());
    // Checking the signature with the bench's key shows that the manager passed on the store's
    // receipt, and the transaction inside it must be the one being verified.
    const auto payload =
        platform::store::ReceiptSignature(storetest::receiptKey).verify(*asked.receipt);
    ASSERT_TRUE(payload) << "the receipt is the store's signed one";
    EXPECT_EQ((*payload)["in_app"][0]["transaction_id"], *asked.transactionIdentifier);
    EXPECT_EQ(manager_->purchaseState(), PurchaseState::verifying);
    EXPECT_EQ(queued().at(0)->transactionState(), TransactionState::purchased)
        << "not finished before the verdict";
}

TEST_F(PurchaseManagerTest, EachResultDecidesWhatHappensToTheTransaction) {
    struct Case {
        int result;
        bool finished;
        std::optional<PurchaseRecordStatus> kept;
    };
    // Results 1 and 2 both close the purchase: the transaction is finished and no record remains.
    // Result 3 and the unlisted value 99 leave the transaction queued and its record marked
    // retryLater, so an unknown answer never closes a paid purchase.
    const std::vector<Case> cases = {
        {1, true, std::nullopt},
        {2, true, std::nullopt},
        {3, false, PurchaseRecordStatus::retryLater},
        {99, false, PurchaseRecordStatus::retryLater},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // Each case starts clean: records and queued transactions go first, or the new manager
        // would pick them up as unfinished work. The loop runs over a copy, because finishing a
        // transaction changes the queue.
        manager_->removeAllRecords();
        for (const auto& t : std::vector(queued())) {
            bench_.queue().finishTransaction(t);
        }
        restart();
        // Assigning a fresh value keeps the object's address, so the delegate pointer given to the
        // manager in restart() remains valid.
        verifier_ = HeldVerifier{};
        observe();
        buy();
        ASSERT_EQ(verifier_.asked.size(), 1u);
        verifier_.answer(c.result);
        EXPECT_EQ(queued().empty(), c.finished);
        const auto records = stored();
        if (c.kept) {
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0].status, *c.kept);
            // The record kept for a retry carries no receipt.
            EXPECT_FALSE(records[0].receipt);
        } else {
            EXPECT_TRUE(records.empty());
        }
        EXPECT_EQ(manager_->purchaseState(), PurchaseState::idle);
    }
}

TEST_F(PurchaseManagerTest, GuardsRefuseABuyInOrder) {
    const auto& config = SDKConfig::shared();
    // Comes before observe(), so even a complete request is refused as not set up.
    manager_->buyProduct("7", "gems.60", "PO1");
    ASSERT_EQ(verifier_.failures.size(), 1u);
    EXPECT_TRUE(isPurchaseError(config, verifier_.failures[0].second, PurchaseErrorCode::notSetUp));

    observe();
    struct Case {
        std::string name;
        std::string user;
        std::optional<std::string> product;
        std::optional<std::string> order;
        PurchaseErrorCode code;
    };
    const std::vector<Case> cases = {
        {"no order", "7", "gems.60", std::nullopt, PurchaseErrorCode::missingValue},
        {"no product", "7", std::nullopt, "PO1", PurchaseErrorCode::missingValue},
        {"no user", "", "gems.60", "PO1", PurchaseErrorCode::missingValue},
    };
    for (const Case& c : cases) {
        verifier_.failures.clear();
        manager_->buyProduct(c.user, c.product, c.order);
        ASSERT_EQ(verifier_.failures.size(), 1u) << c.name;
        EXPECT_TRUE(isPurchaseError(config, verifier_.failures[0].second, c.code)) << c.name;
    }

    verifier_.failures.clear();
    // The loop does not run between the two calls, so the first purchase is still under way when
    // the second is refused as busy.
    manager_->buyProduct("7", "gems.60", "PO1");
    manager_->buyProduct("7", "gems.60", "PO2");
    ASSERT_EQ(verifier_.failures.size(), 1u);
    EXPECT_TRUE(isPurchaseError(config, verifier_.failures[0].second, PurchaseErrorCode::busy));

    bench_.idle();
    bench_.answers.back()(true);
    bench_.idle();
    // Result 3 returns the manager to idle but keeps the purchase for a retry. The refusal of PO3
    // therefore comes from the unfinished purchase and not from the busy state.
    verifier_.answer(3);
    verifier_.failures.clear();
    manager_->buyProduct("7", "gems.60", "PO3");
    ASSERT_EQ(verifier_.failures.size(), 1u);
    EXPECT_TRUE(isPurchaseError(config, verifier_.failures[0].second,
                                PurchaseErrorCode::unfinishedPurchase))
        << "a purchase left to retry blocks the next, even when idle";
}

TEST_F(PurchaseManagerTest, APurchaseLeftByAKillIsVerifiedAfterTheRestart) {
    observe();
    buy();
    ASSERT_EQ(verifier_.asked.size(), 1u);
    const auto transaction = verifier_.asked[0].transactionIdentifier;
    // The held completion is never called, so the new manager has only the store folder and the
    // keychain to work from.
    restart();  // the verdict never came
    verifier_ = HeldVerifier{};
    observe();
    ASSERT_EQ(verifier_.asked.size(), 1u);
    EXPECT_EQ(verifier_.asked[0].transactionIdentifier, transaction);
    EXPECT_EQ(verifier_.asked[0].orderNumber, "PO1") << "its own order, from its user name";
    // Registers the manager with the queue again and also hands it the same transactions directly,
    // two ways in which a repeat can reach it while the verification is still open.
    bench_.store->paymentQueue().addTransactionObserver(manager_.get());
    manager_->updatedTransactions(bench_.queue(), queued());
    bench_.idle();
    EXPECT_EQ(verifier_.asked.size(), 1u) << "the same transaction again is not verified twice";
    verifier_.answer(1);
    EXPECT_TRUE(queued().empty());
    EXPECT_TRUE(stored().empty());
}

TEST_F(PurchaseManagerTest, CancelledPurchasesAreKeptThenDroppedByTheResends) {
    observe();
    buy("PO1", false);
    ASSERT_EQ(verifier_.failures.size(), 1u);
    ASSERT_TRUE(verifier_.failures[0].first);
    EXPECT_EQ(verifier_.failures[0].first->status, PurchaseRecordStatus::cancelled);
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(manager_->purchaseState(), PurchaseState::idle);
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_FALSE(manager_->hasUnfinishedTransaction()) << "a cancel does not block";
    // Each resend raises the count by one and keeps the record, up to and including
    // kMaxCancelledResends. The one extra call after the loop is the one that drops it.
    for (int resend = 1; resend <= PurchaseManager::kMaxCancelledResends; ++resend) {
        manager_->retryPendingRecords();
        ASSERT_EQ(stored().size(), 1u);
        EXPECT_EQ(stored()[0].retryCount, resend);
    }
    manager_->retryPendingRecords();
    EXPECT_TRUE(stored().empty());
}

TEST_F(PurchaseManagerTest, AMissingReceiptIsRefreshedABoundedNumberOfTimes) {
    // With the test clock the pauses between refreshes pass only through advance(), so the test
    // neither waits nor depends on timing.
    platform::MainLoop::shared().useTestClock();
    platform::store::StoreTestControls controls;
    controls.receiptMissing = true;
    bench_.store->setTestControls(controls);
    observe();
    buy();
    // The loop starts at 1 because a given number of refreshes has one pause fewer between them.
    // No failure may be reported before a pause, and exactly one must be there after the last.
    for (int pause = 1; pause < PurchaseManager::kMaxReceiptRefreshes; ++pause) {
        EXPECT_TRUE(verifier_.failures.empty()) << pause;
        platform::MainLoop::shared().advance(PurchaseManager::kReceiptRefreshPause);
        bench_.idle();
    }
    ASSERT_EQ(verifier_.failures.size(), 1u);
    EXPECT_TRUE(verifier_.asked.empty());
    EXPECT_EQ(manager_->purchaseState(), PurchaseState::idle);
    ASSERT_EQ(queued().size(), 1u) << "a paid transaction is never finished without a verdict";
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].status, PurchaseRecordStatus::retryLater);
}

}  // namespace
}  // namespace sdk
