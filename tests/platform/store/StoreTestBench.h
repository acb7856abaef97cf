#pragma once

#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/MainLoop.h"
#include "platform/store/PaymentQueue.h"
#include "platform/store/Store.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace storetest {

using namespace platform::store;

inline constexpr const char* receiptKey = "test-receipt-key";

// A catalogue of one consumable and one non-consumable.
inline const char* catalogueJson = R"({"products": [
  {"id": "gems.60", "title": "60 Gems", "description": "A pouch of gems", "price": "4.99",
   "currency": "USD", "currencySymbol": "$"},
  {"id": "noads", "title": "No Ads", "description": "Removes the ads", "price": "2.00",
   "currency": "EUR", "type": "nonConsumable"}]})";

// Records what an observer hears.
struct RecordingObserver : PaymentTransactionObserver {
    struct Heard {
        std::string what;  // "updated" or "removed"
        std::vector<TransactionRef> transactions;
    };
    void updatedTransactions(PaymentQueue&, const std::vector<TransactionRef>& t) override {
        heard.push_back({"updated", t});
    }
    void removedTransactions(PaymentQueue&, const std::vector<TransactionRef>& t) override {
        heard.push_back({"removed", t});
    }
    void restoreCompletedTransactionsFinished(PaymentQueue&) override {
        heard.push_back({"restoreFinished", {}});
    }
    void restoreCompletedTransactionsFailed(PaymentQueue&, const platform::Error& error) override {
        restoreError = error;
        heard.push_back({"restoreFailed", {}});
    }
    // The states heard, in order, across every update.
    std::vector<TransactionState> updatedStates() const {
        std::vector<TransactionState> states;
        for (const Heard& h : heard) {
            if (h.what == "updated") {
                for (const TransactionRef& t : h.transactions) {
                    states.push_back(t->transactionState());
                }
            }
        }
        return states;
    }
    TransactionRef last() const { return heard.back().transactions.back(); }

    std::vector<Heard> heard;
    std::optional<platform::Error> restoreError;
};

// A store in a temporary folder with the catalogue above, a wall clock the test sets, and a
// purchase sheet that holds its answers for the test to give.
class StoreBench {
  public:
    StoreBench() {
        EXPECT_FALSE(platform::AtomicFile::write(catalogueFile(), catalogueJson));
        reopen();
    }
    ~StoreBench() {
        store.reset();
        platform::MainLoop::shared().runUntilIdle();
    }

    std::filesystem::path catalogueFile() const { return folder.path() / "StoreCatalogue.json"; }
    std::filesystem::path stateFolder() const { return folder.path() / "Store"; }

    StoreConfiguration configuration() const {
        StoreConfiguration configuration;
        configuration.catalogueFile = catalogueFile();
        configuration.receiptKey = receiptKey;
        configuration.bundleIdentifier = "com.example.game";
        configuration.reviewPromptInterval = std::chrono::hours(24);
        return configuration;
    }

    // A new store on the same folder, as after a restart.
    void reopen() {
        store.reset();
        store = std::make_unique<Store>(configuration(), stateFolder(), [this] { return now; });
        store->setTestControls(StoreTestControls{});
        store->purchaseConfirmation().setSheet(
            [this](const Product& product, const Payment&, PurchaseConfirmation::Answer answer) {
                asked.push_back(product.productIdentifier);
                answers.push_back(std::move(answer));
            });
    }

    PaymentQueue& queue() { return store->paymentQueue(); }
    void idle() { platform::MainLoop::shared().runUntilIdle(); }

    // Buys the product with the sheet confirming; answers the last transaction heard.
    TransactionRef buy(RecordingObserver& observer, const std::string& product,
                       std::optional<std::string> username = std::nullopt) {
        queue().addTransactionObserver(&observer);
        queue().addPayment({product, 1, std::move(username)});
        idle();
        EXPECT_FALSE(answers.empty());
        if (answers.empty()) {
            return nullptr;
        }
        answers.back()(true);
        idle();
        return observer.last();
    }

    testsupport::TempDir folder;
    WallClock::time_point now = WallClock::time_point(std::chrono::seconds(1'800'000'000));
    std::unique_ptr<Store> store;
    std::vector<std::string> asked;
    std::vector<PurchaseConfirmation::Answer> answers;
};

}  // namespace storetest
