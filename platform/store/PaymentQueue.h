#pragma once

#include "platform/runtime/Error.h"
#include "platform/store/PaymentTransaction.h"
#include "platform/store/ReceiptFile.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::store {

class PaymentQueue;
class Store;

// Hears the payment queue, on the main loop. An observer removes itself before it goes away.
class PaymentTransactionObserver {
  public:
    virtual ~PaymentTransactionObserver() = default;
    // Transactions that were added or changed state, in the order that happened.
    virtual void updatedTransactions(PaymentQueue& queue,
                                     const std::vector<TransactionRef>& transactions) = 0;
    // Transactions finished and gone from the queue.
    virtual void removedTransactions(PaymentQueue& queue,
                                     const std::vector<TransactionRef>& transactions) {
        (void)queue;
        (void)transactions;
    }
    virtual void restoreCompletedTransactionsFinished(PaymentQueue& queue) { (void)queue; }
    virtual void restoreCompletedTransactionsFailed(PaymentQueue& queue, const Error& error) {
        (void)queue;
        (void)error;
    }
};

// The queue of payments and their transactions. A payment is confirmed by the user (through
// the store's purchase confirmation), then purchased, failed or deferred as the test controls
// say. Every transaction stays until the app finishes it, even across restarts and kills: the
// unfinished ones are kept, crash-safe and owner-only, in the store's folder, and each observer
// that registers hears them again. Main thread; observers hear of changes on the main loop.
class PaymentQueue {
  public:
    static constexpr const char* transactionsFileName = "transactions.json";
    static constexpr const char* ownedFileName = "owned.json";
    static constexpr std::size_t maxFileSize = 4 * 1024 * 1024;
    // Bounds that keep the queue's file well under maxFileSize.
    static constexpr std::size_t maxTransactions = 500;
    static constexpr std::size_t maxApplicationUsernameLength = 4096;

    PaymentQueue(Store& store, const std::filesystem::path& folder);
    ~PaymentQueue();
    PaymentQueue(const PaymentQueue&) = delete;
    PaymentQueue& operator=(const PaymentQueue&) = delete;

    // The queue of the current container's store.
    static PaymentQueue& shared();

    // Registering an observer twice is registering it once. A newly registered observer hears
    // the transactions still in the queue as one update.
    void addTransactionObserver(PaymentTransactionObserver* observer);
    void removeTransactionObserver(PaymentTransactionObserver* observer);

    // Adds a purchasing transaction and asks the user to confirm it. A product the catalogue
    // does not sell, or a quantity outside 1 to 10, fails at once. An applicationUsername
    // longer than its bound, or a queue already holding maxTransactions, fails it at once
    // without keeping it (observers hear one failed transaction that is not in the queue).
    void addPayment(const Payment& payment);
    // Removes a purchased, failed, restored or deferred transaction; a purchasing one (the user
    // has not decided) or one not in the queue stays, and the answer is false.
    bool finishTransaction(const TransactionRef& transaction);
    // Adds a restored transaction for each non-consumable purchase held, then tells the
    // observers the restore finished (or failed, by a test control).
    void restoreCompletedTransactions();
    // Someone answered the deferred payments (a test control): approved ones are purchased,
    // declined ones fail (code PaymentNotAllowed).
    void resolveDeferredPayments(bool approved);

    // The unfinished transactions, oldest first.
    const std::vector<TransactionRef>& transactions() const { return transactions_; }
    // The purchases the receipt names: the purchased transactions not yet finished and the
    // first purchase of every non-consumable bought.
    std::vector<ReceiptEntry> heldPurchases() const;

  private:
    void load();
    void loadOwned();
    void save() const;
    void saveOwned() const;
    TransactionRef add(PaymentTransaction::Fields fields);
    std::optional<Error> refusalOf(const Payment& payment) const;
    void askToConfirm(const TransactionRef& transaction);
    void confirmed(const std::string& queueKey, bool yes);
    void purchase(const std::string& queueKey);
    void fail(const std::string& queueKey, const Error& error);
    // Replaces the transaction by its changed snapshot, keeps the queue and tells observers.
    void change(const std::string& queueKey,
                const std::function<void(PaymentTransaction::Fields&)>& edit);
    TransactionRef* find(const std::string& queueKey);
    void post(std::function<void(PaymentTransactionObserver&)> call,
              PaymentTransactionObserver* only = nullptr);

    Store& store_;
    std::filesystem::path transactionsFile_;
    std::filesystem::path ownedFile_;
    std::vector<TransactionRef> transactions_;
    std::vector<ReceiptEntry> owned_;
    std::vector<PaymentTransactionObserver*> observers_;
};

}  // namespace platform::store
