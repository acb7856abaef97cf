#include "tests/platform/store/StoreTestBench.h"

#include "platform/store/receipt/ReceiptSignature.h"

#include <unistd.h>

#include "tests/support/RandomKill.h"

namespace {

using namespace storetest;

// Buys payment n, n+1, ... until killed: each round adds a payment named by its number, which
// the sheet confirms, then finishes every earlier one; one byte on `progress` after each round.
[[noreturn]] void buyForever(const StoreBench& bench, long n, int progress) {
    Store store(bench.configuration(), bench.stateFolder());
    store.setTestControls(StoreTestControls{});
    store.purchaseConfirmation().setSheet(
        [](const Product&, const Payment&, PurchaseConfirmation::Answer answer) { answer(true); });
    PaymentQueue& queue = store.paymentQueue();
    for (;; ++n) {
        queue.addPayment({"gems.60", 1, std::to_string(n)});
        platform::MainLoop::shared().runUntilIdle();
        for (const TransactionRef& transaction : std::vector(queue.transactions())) {
            if (std::stol(*transaction->payment().applicationUsername) < n &&
                !queue.finishTransaction(transaction)) {
                ::_exit(1);
            }
        }
        platform::MainLoop::shared().runUntilIdle();
        if (::write(progress, "+", 1) != 1) {
            ::_exit(1);
        }
    }
}

TEST(StoreCrashSafety, TheQueueAndTheReceiptSurviveKillsAtAnyMoment) {
    StoreBench bench;
    bench.store.reset();  // the children own the folder while they run
    long latest = 0;      // the newest payment known to be complete

    for (int round = 0; round < 20; ++round) {
        unsigned wanted = 0;  // rounds the child completed before the kill
        testsupport::killAtRandomMoment(
            [&](int progress) { buyForever(bench, latest + 1, progress); }, wanted);
        if (HasFatalFailure()) {
            return;
        }

        testing::internal::CaptureStderr();
        Store store(bench.configuration(), bench.stateFolder());
        store.setTestControls(StoreTestControls{});
        const std::string complaints = testing::internal::GetCapturedStderr();
        EXPECT_EQ(complaints, "") << "round " << round;

        // What is left: the last payment of a complete round and perhaps the one after it, or
        // only that one when the kill came after it finished its predecessor; never a torn or
        // lost one.
        const std::vector<TransactionRef>& left = store.paymentQueue().transactions();
        ASSERT_FALSE(left.empty()) << "round " << round;
        std::vector<long> numbers;
        for (const TransactionRef& transaction : left) {
            numbers.push_back(std::stol(*transaction->payment().applicationUsername));
        }
        const long newest = numbers.back();
        EXPECT_GE(newest, latest + long(wanted)) << "round " << round;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            EXPECT_EQ(numbers[i], newest - long(numbers.size() - 1 - i)) << "round " << round;
        }
        EXPECT_LE(numbers.size(), 2u) << "round " << round;

        // The receipt names every purchase still held, and verifies.
        const auto receipt = platform::AtomicFile::read(store.receiptPath());
        ASSERT_TRUE(receipt) << "round " << round;
        const auto payload = ReceiptSignature(receiptKey).verifyDocument(*receipt);
        ASSERT_TRUE(payload) << "round " << round << ": torn receipt";
        nlohmann::json held = nlohmann::json::array();
        for (const TransactionRef& transaction : left) {
            if (transaction->transactionState() == TransactionState::purchased) {
                held.push_back(*transaction->transactionIdentifier());
            }
        }
        nlohmann::json named = nlohmann::json::array();
        for (const nlohmann::json& entry : (*payload)["in_app"]) {
            named.push_back(entry["transaction_id"]);
        }
        EXPECT_EQ(named, held) << "round " << round;
        latest = newest;
    }
    platform::MainLoop::shared().runUntilIdle();
}

}  // namespace
