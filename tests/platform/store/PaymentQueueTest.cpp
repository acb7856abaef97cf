#include "tests/platform/store/StoreTestBench.h"

#include "platform/store/StoreError.h"
#include "platform/store/receipt/ReceiptSignature.h"
#include "tests/support/ScopedEnvironment.h"

#include <sys/stat.h>

namespace {

using namespace storetest;
using State = TransactionState;
namespace fs = std::filesystem;

// The purchases the receipt file names, checked against the shared key.
nlohmann::json receiptPurchases(const Store& store) {
    const auto text = platform::AtomicFile::read(store.receiptPath());
    if (!text) {
        return nullptr;
    }
    const auto payload = ReceiptSignature(receiptKey).verifyDocument(*text);
    EXPECT_TRUE(payload) << "the receipt does not verify with the shared key";
    return payload ? (*payload)["in_app"] : nlohmann::json();
}

unsigned permissionsOf(const fs::path& file) {
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
    return status.st_mode & 0777;
}

TEST(PaymentQueue, AConfirmedPaymentIsPurchasedAndNamedInTheSignedReceipt) {
    StoreBench bench;
    RecordingObserver observer;
    const std::string username = R"({"order": "S-1", "price": "4.99"})";
    const TransactionRef bought = bench.buy(observer, "gems.60", username);

    EXPECT_EQ(bench.asked, std::vector<std::string>{"gems.60"});
    EXPECT_EQ(observer.updatedStates(), (std::vector{State::purchasing, State::purchased}));
    ASSERT_TRUE(bought->transactionIdentifier());
    EXPECT_EQ(bought->payment().applicationUsername, username);
    EXPECT_EQ(bought->transactionDate(), bench.now);
    // The snapshot heard first still says purchasing: snapshots never change under an observer.
    EXPECT_EQ(observer.heard[0].transactions[0]->transactionState(), State::purchasing);

    const nlohmann::json purchases = receiptPurchases(*bench.store);
    ASSERT_EQ(purchases.size(), 1u) << purchases;
    EXPECT_EQ(purchases[0]["transaction_id"], *bought->transactionIdentifier());
    EXPECT_EQ(purchases[0]["product_id"], "gems.60");
    EXPECT_EQ(purchases[0]["application_username"], username);
    EXPECT_EQ(purchases[0]["purchase_date"], 1'800'000'000);
    EXPECT_EQ(permissionsOf(bench.store->receiptPath()), 0600u);
    EXPECT_EQ(permissionsOf(bench.stateFolder() / PaymentQueue::transactionsFileName), 0600u);

    // Finished, a consumable leaves the queue and the receipt.
    EXPECT_TRUE(bench.queue().finishTransaction(bought));
    bench.idle();
    EXPECT_EQ(observer.heard.back().what, "removed");
    EXPECT_TRUE(bench.queue().transactions().empty());
    EXPECT_EQ(receiptPurchases(*bench.store), nlohmann::json::array());
    EXPECT_FALSE(bench.queue().finishTransaction(bought)) << "finished twice";
}

TEST(PaymentQueue, UnfinishedTransactionsSurviveARestartAndReachEachNewObserver) {
    StoreBench bench;
    RecordingObserver first;
    const TransactionRef bought = bench.buy(first, "gems.60", "order S-2");
    bench.queue().addPayment({"noads", 1, "order S-3"});  // left unanswered
    bench.idle();

    bench.reopen();
    RecordingObserver second;
    bench.queue().addTransactionObserver(&second);
    bench.queue().addTransactionObserver(&second);  // registering twice is registering once
    bench.idle();
    ASSERT_EQ(second.heard.size(), 1u);
    const std::vector<TransactionRef>& kept = second.heard[0].transactions;
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]->transactionIdentifier(), bought->transactionIdentifier());
    EXPECT_EQ(kept[0]->transactionState(), State::purchased);
    EXPECT_EQ(kept[0]->payment().applicationUsername, "order S-2");
    EXPECT_EQ(kept[0]->transactionDate(), bench.now);
    EXPECT_EQ(kept[1]->transactionState(), State::purchasing);

    // The question the user never answered is asked again; the old answer no longer counts.
    ASSERT_EQ(bench.asked, (std::vector<std::string>{"gems.60", "noads", "noads"}));
    bench.answers[1](true);
    bench.idle();
    EXPECT_EQ(bench.queue().transactions()[1]->transactionState(), State::purchasing);
    bench.answers[2](false);
    bench.idle();
    EXPECT_EQ(second.last()->transactionState(), State::failed);
    EXPECT_EQ(second.last()->error()->code, long(StoreErrorCode::paymentCancelled));

    // A second observer hears what is still there; the first one is not told again.
    RecordingObserver third;
    bench.queue().addTransactionObserver(&third);
    bench.idle();
    ASSERT_EQ(third.heard.size(), 1u);
    EXPECT_EQ(third.heard[0].transactions.size(), 2u);
    EXPECT_EQ(second.heard.size(), 2u);
}

TEST(PaymentQueue, ARemovedObserverHearsNothingMore) {
    StoreBench bench;
    RecordingObserver observer;
    bench.queue().addTransactionObserver(&observer);
    bench.queue().addPayment({"gems.60", 1, std::nullopt});
    bench.queue().removeTransactionObserver(&observer);  // before the update is delivered
    bench.idle();
    EXPECT_TRUE(observer.heard.empty());
}

TEST(PaymentQueue, TestControlsDecideWhatAConfirmedPaymentBecomes) {
    using Outcome = StoreTestControls::PaymentOutcome;
    const struct {
        const char* name;
        StoreTestControls controls;
        bool confirmed;
        State state;
        std::optional<long> errorCode;
        bool hasIdentifier;
    } cases[] = {
        {"purchase", {}, true, State::purchased, std::nullopt, true},
        {"sheet cancelled", {}, false, State::failed, 2, false},
        {"cancel", {.payment = Outcome::cancel}, true, State::failed, 2, false},
        {"fail", {.payment = Outcome::fail, .failureCode = 7}, true, State::failed, 7, false},
        {"defer", {.payment = Outcome::defer}, true, State::deferred, std::nullopt, false},
        {"no transaction id",
         {.omitTransactionIdentifier = true},
         true,
         State::purchased,
         std::nullopt,
         false},
    };
    for (const auto& c : cases) {
        StoreBench bench;
        bench.store->setTestControls(c.controls);
        RecordingObserver observer;
        bench.queue().addTransactionObserver(&observer);
        bench.queue().addPayment({"gems.60", 1, "order"});
        bench.idle();
        ASSERT_EQ(bench.answers.size(), 1u) << c.name;
        bench.answers[0](c.confirmed);
        bench.answers[0](!c.confirmed);  // only the first answer counts
        bench.idle();
        EXPECT_EQ(observer.updatedStates(), (std::vector{State::purchasing, c.state})) << c.name;
        const TransactionRef transaction = observer.last();
        EXPECT_EQ(transaction->error() ? std::optional(transaction->error()->code) : std::nullopt,
                  c.errorCode)
            << c.name;
        if (transaction->error()) {
            EXPECT_EQ(transaction->error()->domain, storeErrorDomain);
        }
        EXPECT_EQ(transaction->transactionIdentifier().has_value(), c.hasIdentifier) << c.name;
        // Whatever it became, the app can finish it, with or without an identifier.
        EXPECT_TRUE(bench.queue().finishTransaction(transaction)) << c.name;
        EXPECT_TRUE(bench.queue().transactions().empty()) << c.name;
    }
}

TEST(PaymentQueue, APurchaseWithoutIdentifierIsStillNamedInTheReceipt) {
    StoreBench bench;
    bench.store->setTestControls(StoreTestControls{.omitTransactionIdentifier = true});
    RecordingObserver observer;
    bench.buy(observer, "gems.60", "order S-9");
    const nlohmann::json purchases = receiptPurchases(*bench.store);
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_FALSE(purchases[0].contains("transaction_id"));
    EXPECT_EQ(purchases[0]["application_username"], "order S-9");
}

TEST(PaymentQueue, DeferredPaymentsAreSettledWhenAnswered) {
    for (const bool approved : {true, false}) {
        StoreBench bench;
        bench.store->setTestControls(
            StoreTestControls{.payment = StoreTestControls::PaymentOutcome::defer});
        RecordingObserver observer;
        bench.buy(observer, "gems.60");
        bench.reopen();  // a deferred payment waits across restarts
        bench.queue().addTransactionObserver(&observer);
        bench.idle();
        EXPECT_EQ(observer.last()->transactionState(), State::deferred);
        bench.queue().resolveDeferredPayments(approved);
        bench.idle();
        EXPECT_EQ(observer.last()->transactionState(), approved ? State::purchased : State::failed);
        EXPECT_EQ(receiptPurchases(*bench.store).size(), approved ? 1u : 0u);
    }
}

TEST(PaymentQueue, APaymentTheStoreCannotTakeFailsWithoutAskingTheUser) {
    const struct {
        const char* name;
        Payment payment;
        StoreErrorCode code;
    } cases[] = {
        {"unknown product", {"gems.9999", 1, std::nullopt}, StoreErrorCode::productNotAvailable},
        {"no quantity", {"gems.60", 0, std::nullopt}, StoreErrorCode::paymentInvalid},
        {"too many", {"gems.60", 11, std::nullopt}, StoreErrorCode::paymentInvalid},
    };
    for (const auto& c : cases) {
        StoreBench bench;
        RecordingObserver observer;
        bench.queue().addTransactionObserver(&observer);
        bench.queue().addPayment(c.payment);
        bench.idle();
        EXPECT_TRUE(bench.asked.empty()) << c.name;
        EXPECT_EQ(observer.updatedStates(), (std::vector{State::purchasing, State::failed}))
            << c.name;
        EXPECT_EQ(observer.last()->error()->code, long(c.code)) << c.name;
    }
}

TEST(PaymentQueue, APaymentBeyondTheQueuesBoundsFailsAndIsNotKept) {
    StoreBench bench;
    RecordingObserver observer;
    bench.queue().addTransactionObserver(&observer);
    bench.queue().addPayment(
        {"gems.60", 1, std::string(PaymentQueue::maxApplicationUsernameLength + 1, 'u')});
    bench.idle();
    EXPECT_TRUE(bench.asked.empty());
    EXPECT_EQ(observer.updatedStates(), std::vector{State::failed});
    EXPECT_EQ(observer.last()->error()->code, long(StoreErrorCode::paymentInvalid));
    EXPECT_EQ(observer.last()->payment().applicationUsername, std::nullopt);
    EXPECT_TRUE(bench.queue().transactions().empty());
    EXPECT_FALSE(bench.queue().finishTransaction(observer.last()));
    bench.reopen();
    EXPECT_TRUE(bench.queue().transactions().empty());
}

TEST(PaymentQueue, ATransactionTheUserHasNotDecidedCannotBeFinished) {
    StoreBench bench;
    RecordingObserver observer;
    bench.queue().addTransactionObserver(&observer);
    bench.queue().addPayment({"gems.60", 1, std::nullopt});
    bench.idle();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(bench.queue().finishTransaction(observer.last()));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(bench.queue().transactions().size(), 1u);
}

TEST(PaymentQueue, TheSettingAnswersInsteadOfTheSheetAndNothingIsBoughtUnasked) {
    const struct {
        std::optional<std::string> setting;
        bool sheet;
        State state;
        bool asked;
    } cases[] = {{"confirm", true, State::purchased, false},
                 {"cancel", true, State::failed, false},
                 {"yes", false, State::failed, false},
                 {std::nullopt, false, State::failed, false},
                 {std::nullopt, true, State::purchasing, true}};
    for (const auto& c : cases) {
        StoreBench bench;
        if (!c.sheet) {
            bench.store->purchaseConfirmation().setSheet(nullptr);
        }
        const testsupport::ScopedEnvironment setting(
            PurchaseConfirmation::answerEnvironmentVariable, c.setting);
        RecordingObserver observer;
        bench.queue().addTransactionObserver(&observer);
        testing::internal::CaptureStderr();
        bench.queue().addPayment({"gems.60", 1, std::nullopt});
        bench.idle();
        testing::internal::GetCapturedStderr();
        const std::string name = c.setting.value_or("unset") + (c.sheet ? " with a sheet" : "");
        EXPECT_EQ(observer.last()->transactionState(), c.state) << name;
        EXPECT_EQ(!bench.asked.empty(), c.asked) << name;
    }
}

TEST(PaymentQueue, ASheetThatFailsCancelsThePurchase) {
    StoreBench bench;
    bench.store->purchaseConfirmation().setSheet(
        [](const Product&, const Payment&, PurchaseConfirmation::Answer) {
            throw std::runtime_error("no window");
        });
    RecordingObserver observer;
    bench.queue().addTransactionObserver(&observer);
    testing::internal::CaptureStderr();
    bench.queue().addPayment({"gems.60", 1, std::nullopt});
    bench.idle();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no window"), std::string::npos);
    EXPECT_EQ(observer.last()->transactionState(), State::failed);
    EXPECT_EQ(observer.last()->error()->code, long(StoreErrorCode::paymentCancelled));
}

TEST(PaymentQueue, NonConsumablesStayInTheReceiptAndComeBackByARestore) {
    StoreBench bench;
    RecordingObserver observer;
    const TransactionRef bought = bench.buy(observer, "noads", "order S-4");
    ASSERT_TRUE(bench.queue().finishTransaction(bought));
    bench.reopen();
    EXPECT_EQ(receiptPurchases(*bench.store).size(), 1u);
    // Bought again, it is held once: the receipt and a restore name the first purchase.
    ASSERT_TRUE(bench.queue().finishTransaction(bench.buy(observer, "noads", "order S-5")));
    const nlohmann::json purchases = receiptPurchases(*bench.store);
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0]["transaction_id"], *bought->transactionIdentifier());

    bench.idle();
    observer.heard.clear();
    bench.queue().restoreCompletedTransactions();
    bench.idle();
    ASSERT_EQ(observer.heard.size(), 2u);
    EXPECT_EQ(observer.heard[1].what, "restoreFinished");
    const TransactionRef restored = observer.heard[0].transactions.at(0);
    EXPECT_EQ(restored->transactionState(), State::restored);
    EXPECT_EQ(restored->originalTransactionIdentifier(), bought->transactionIdentifier());
    EXPECT_NE(restored->transactionIdentifier(), bought->transactionIdentifier());
    EXPECT_EQ(restored->payment().applicationUsername, "order S-4");
    EXPECT_TRUE(bench.queue().finishTransaction(restored));

    bench.store->setTestControls(StoreTestControls{.restoreFailureCode = 7});
    bench.queue().restoreCompletedTransactions();
    bench.idle();
    EXPECT_EQ(observer.heard.back().what, "restoreFailed");
    EXPECT_EQ(observer.restoreError->code, 7);
}

TEST(PaymentQueue, ABrokenQueueFileIsSetAsideAndTheQueueStartsEmpty) {
    StoreBench bench;
    const fs::path file = bench.stateFolder() / PaymentQueue::transactionsFileName;
    ASSERT_FALSE(platform::AtomicFile::write(file, R"({"transactions": [{"key": )"));
    testing::internal::CaptureStderr();
    bench.reopen();
    const std::string complaint = testing::internal::GetCapturedStderr();
    EXPECT_NE(complaint.find("moved aside"), std::string::npos) << complaint;
    EXPECT_TRUE(bench.queue().transactions().empty());
    fs::path aside = file;
    aside += ".broken";
    EXPECT_EQ(platform::AtomicFile::read(aside), R"({"transactions": [{"key": )");

    // Single malformed entries are left out, the rest kept.
    RecordingObserver observer;
    bench.buy(observer, "gems.60");
    nlohmann::json stored = nlohmann::json::parse(*platform::AtomicFile::read(file));
    stored["transactions"].push_back({{"key", "k"}, {"state", "unheard-of"}});
    ASSERT_FALSE(platform::AtomicFile::write(file, stored.dump()));
    testing::internal::CaptureStderr();
    bench.reopen();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("left out"), std::string::npos);
    EXPECT_EQ(bench.queue().transactions().size(), 1u);
}

TEST(PaymentQueue, AFileNestedTooDeepIsSetAsideAndTheOtherFileIsKept) {
    // Nested this deep, any walk over the parsed value would overflow the stack.
    const std::string deep = R"({"transactions": )" + std::string(100000, '[') +
                             std::string(100000, ']') + R"(, "purchases": []})";
    // The owned file holds the finished non-consumable, the queue file the unfinished purchase.
    struct Case {
        const char* brokenFile;
        std::size_t transactionsLeft;
        const char* stillHeld;
    };
    const Case cases[] = {
        {PaymentQueue::transactionsFileName, 0, "noads"},
        {PaymentQueue::ownedFileName, 1, "gems.60"},
    };
    for (const Case& c : cases) {
        StoreBench bench;
        RecordingObserver observer;
        ASSERT_TRUE(bench.queue().finishTransaction(bench.buy(observer, "noads")));
        bench.buy(observer, "gems.60");  // left unfinished
        bench.queue().removeTransactionObserver(&observer);
        ASSERT_EQ(bench.queue().transactions().size(), 1u);
        ASSERT_EQ(bench.queue().heldPurchases().size(), 2u);

        const fs::path file = bench.stateFolder() / c.brokenFile;
        ASSERT_FALSE(platform::AtomicFile::write(file, deep));
        testing::internal::CaptureStderr();
        bench.reopen();
        const std::string complaint = testing::internal::GetCapturedStderr();
        EXPECT_NE(complaint.find(file.string() + " nests deeper than 256 levels; moved aside"),
                  std::string::npos)
            << complaint;
        EXPECT_EQ(bench.queue().transactions().size(), c.transactionsLeft) << c.brokenFile;
        const auto held = bench.queue().heldPurchases();
        ASSERT_EQ(held.size(), 1u) << c.brokenFile;
        EXPECT_EQ(held[0].productIdentifier, c.stillHeld);
        fs::path aside = file;
        aside += ".broken";
        EXPECT_EQ(platform::AtomicFile::read(aside), deep) << c.brokenFile;
    }
}

TEST(PaymentQueue, AnObserverThatThrowsDoesNotStopTheOthers) {
    struct Throwing : PaymentTransactionObserver {
        void updatedTransactions(PaymentQueue&, const std::vector<TransactionRef>&) override {
            throw std::runtime_error("observer broke");
        }
    } throwing;
    StoreBench bench;
    RecordingObserver observer;
    bench.queue().addTransactionObserver(&throwing);
    bench.queue().addTransactionObserver(&observer);
    testing::internal::CaptureStderr();
    bench.queue().addPayment({"gems.60", 1, std::nullopt});
    bench.idle();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("observer broke"), std::string::npos);
    EXPECT_EQ(observer.updatedStates(), std::vector{State::purchasing});
}

}  // namespace
