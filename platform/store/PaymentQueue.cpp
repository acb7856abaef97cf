/*
 * Carries purchases from request to completion and keeps two lists on disk: unfinished
 * transactions and owned non-consumable products. A payment is added, saved and announced, then
 * put to the user; the answer leads to purchase(), fail() or a deferred state, and the transaction
 * stays queued until finishTransaction() takes it out. State changes pass through change(), which
 * replaces the entry, saves the list and tells the observers. Observers are called later, from the
 * main loop, through post(). No lock guards the lists that those posted calls also use, so the
 * methods belong on the main loop's thread.
 */
#include "platform/store/PaymentQueue.h"

#include "platform/device/Uuid.h"
#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/BoundedJson.h"
#include "platform/runtime/MainLoop.h"
#include "platform/store/Store.h"
#include "platform/store/StoreError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iostream>
#include <system_error>

namespace platform::store {
namespace {

namespace fs = std::filesystem;

// The array kept under `member` of a file this queue wrote. A file too large, nested too deep or
// not of that form is moved aside to `<file>.broken`, so nothing in it is lost, and reads as
// empty.
nlohmann::json storedArray(const fs::path& file, const char* member) {
    std::error_code error;
    const bool present = fs::exists(file, error);
    if (!present) {
        return nlohmann::json::array();
    }
    // The size is checked before reading, so an oversized file is never brought into memory.
    const auto size = fs::file_size(file, error);
    std::optional<std::string> text;
    if (!error && size <= PaymentQueue::maxFileSize) {
        text = AtomicFile::read(file);
    }
    std::string problem = "is unreadable or not the store's";
    if (text) {
        auto parsed = BoundedJson::parse(*text);
        if (auto* document = std::get_if<nlohmann::json>(&parsed)) {
            if (document->is_object() && document->contains(member) &&
                (*document)[member].is_array()) {
                return std::move((*document)[member]);
            }
        } else if (const auto fault = std::get<BoundedJson::Fault>(parsed);
                   fault == BoundedJson::Fault::tooDeep) {
            problem = BoundedJson::describe(fault);
        }
    }
    fs::path aside = file;
    aside += ".broken";
    // A successful rename clears error, so a failure left by file_size() is not mistaken for one
    // of the move.
    fs::rename(file, aside, error);
    std::cerr << "PaymentQueue: " << file.string() << " " << problem << "; ";
    if (error) {
        std::cerr << "it could not be moved aside: " << error.message() << "\n";
    } else {
        std::cerr << "moved aside to " << aside.string() << "\n";
    }
    return nlohmann::json::array();
}

// A failed write is only reported: the lists in memory stay changed, and the next save writes the
// whole array again.
void keep(const fs::path& file, const char* member, nlohmann::json array) {
    const nlohmann::json document = {{"version", 1}, {member, std::move(array)}};
    if (const auto error = AtomicFile::write(file, document.dump(), AtomicFile::Mode::secret)) {
        std::cerr << "PaymentQueue: cannot keep " << file.string() << ": " << error->message
                  << "\n";
    }
}

}  // namespace

PaymentQueue::PaymentQueue(Store& store, const fs::path& folder)
    : store_(store),
      transactionsFile_(folder / transactionsFileName),
      ownedFile_(folder / ownedFileName) {
    // This already calls the store's lifetime() when a stored transaction is still purchasing, so
    // the store must be able to answer that while it builds its queue.
    load();
    loadOwned();
}

PaymentQueue::~PaymentQueue() = default;

PaymentQueue& PaymentQueue::shared() {
    return Store::shared().paymentQueue();
}

void PaymentQueue::load() {
    const nlohmann::json stored = storedArray(transactionsFile_, "transactions");
    for (std::size_t i = 0; i < stored.size(); ++i) {
        std::string problem;
        TransactionRef transaction = PaymentTransaction::fromJson(stored[i], problem);
        // The key is how every later step finds a transaction, so a repeated one would make the
        // second entry unreachable. The first keeps its place, and a bad entry does not stop the
        // rest from loading.
        if (!transaction || find(transaction->queueKey())) {
            std::cerr << "PaymentQueue: transaction " << i << " of " << transactionsFile_.string()
                      << " left out: " << (transaction ? "its key repeats" : problem) << "\n";
            continue;
        }
        transactions_.push_back(transaction);
        // The user had not answered when the app went away: ask again.
        if (transaction->transactionState() == TransactionState::purchasing) {
            // Posted rather than asked here, as the constructor is still running. The task carries
            // the key instead of the transaction, because by the time it runs the entry may have
            // been replaced or finished; the lifetime is tested before find() touches this object.
            MainLoop::shared().post(
                [this, alive = store_.lifetime(), key = transaction->queueKey()] {
                    if (TransactionRef* waiting = alive.expired() ? nullptr : find(key)) {
                        askToConfirm(*waiting);
                    }
                });
        }
    }
}

void PaymentQueue::loadOwned() {
    for (const nlohmann::json& stored : storedArray(ownedFile_, "purchases")) {
        if (std::optional<ReceiptEntry> entry = ReceiptEntry::fromJson(stored)) {
            owned_.push_back(std::move(*entry));
        } else {
            std::cerr << "PaymentQueue: a malformed purchase of " << ownedFile_.string()
                      << " left out\n";
        }
    }
}

// Rewrites the complete list, so it has to run after each change to transactions_.
void PaymentQueue::save() const {
    nlohmann::json stored = nlohmann::json::array();
    for (const TransactionRef& transaction : transactions_) {
        stored.push_back(transaction->toJson());
    }
    keep(transactionsFile_, "transactions", std::move(stored));
}

void PaymentQueue::saveOwned() const {
    nlohmann::json stored = nlohmann::json::array();
    for (const ReceiptEntry& entry : owned_) {
        stored.push_back(entry.toJson());
    }
    keep(ownedFile_, "purchases", std::move(stored));
}

// Observers are held as plain pointers and not owned, so one must be removed before it is
// destroyed. Adding one twice has no effect, which keeps it from hearing each change twice.
void PaymentQueue::addTransactionObserver(PaymentTransactionObserver* observer) {
    if (!observer ||
        std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) {
        return;
    }
    observers_.push_back(observer);
    if (!transactions_.empty()) {
        // A new observer learns of the transactions already waiting, those of an earlier run
        // included. The list is copied now, and the call goes to this observer alone.
        post([this, snapshot = transactions_](
                 PaymentTransactionObserver& o) { o.updatedTransactions(*this, snapshot); },
             observer);
    }
}

void PaymentQueue::removeTransactionObserver(PaymentTransactionObserver* observer) {
    std::erase(observers_, observer);
}

// Only appends: the caller saves and tells the observers, so that restoring several purchases
// takes one write. The object is const from here on, and a change puts a new one in its place.
TransactionRef PaymentQueue::add(PaymentTransaction::Fields fields) {
    auto transaction = std::make_shared<const PaymentTransaction>(std::move(fields));
    transactions_.push_back(transaction);
    return transaction;
}

void PaymentQueue::addPayment(const Payment& payment) {
    const std::optional<std::string> key = randomUuidString();
    if (!key) {
        std::cerr << "PaymentQueue: no secure random source; the payment for "
                  << payment.productIdentifier << " is not added\n";
        return;
    }
    PaymentTransaction::Fields fields;
    fields.queueKey = *key;
    fields.payment = payment;
    // Checked before add(), so a refused payment reaches neither the list nor the file, and
    // finishTransaction() does not find it.
    if (std::optional<Error> refusal = refusalOf(payment)) {
        // Told, but not kept: what the queue keeps stays within its bounds.
        fields.state = TransactionState::failed;
        fields.error = std::move(refusal);
        // The name may be the very thing that was too long, so the refused transaction goes out
        // without it.
        fields.payment.applicationUsername.reset();
        post([this, refused = std::make_shared<const PaymentTransaction>(std::move(fields))](
                 PaymentTransactionObserver& o) { o.updatedTransactions(*this, {refused}); });
        return;
    }
    TransactionRef transaction = add(std::move(fields));
    save();
    // Posted before the user is asked, because askToConfirm() can fail the transaction at once and
    // post a second update.
    post([this, transaction](PaymentTransactionObserver& o) {
        o.updatedTransactions(*this, {transaction});
    });
    askToConfirm(transaction);
}

// Answers nothing when the payment may be queued. A name of exactly the maximum length passes; a
// queue already holding maxTransactions entries takes no more.
std::optional<Error> PaymentQueue::refusalOf(const Payment& payment) const {
    if (payment.applicationUsername &&
        payment.applicationUsername->size() > maxApplicationUsernameLength) {
        return storeError(StoreErrorCode::paymentInvalid, "The payment's user name is too long.");
    }
    if (transactions_.size() >= maxTransactions) {
        return storeError(StoreErrorCode::paymentNotAllowed,
                          "Too many transactions are unfinished; finish some first.");
    }
    return std::nullopt;
}

// Used for new payments and for those found unanswered at start. Product and quantity are checked
// here rather than in refusalOf(), so a transaction from an earlier run meets the current
// catalogue; one that fails stays queued as failed until it is finished.
void PaymentQueue::askToConfirm(const TransactionRef& transaction) {
    const Payment& payment = transaction->payment();
    const Product* product = store_.catalogue().product(payment.productIdentifier);
    if (!product) {
        fail(transaction->queueKey(),
             storeError(StoreErrorCode::productNotAvailable,
                        "The store does not sell " + payment.productIdentifier + "."));
        return;
    }
    // 1 and 10 pass, 0 and 11 fail.
    if (payment.quantity < 1 || payment.quantity > 10) {
        fail(transaction->queueKey(),
             storeError(StoreErrorCode::paymentInvalid, "A payment buys 1 to 10 of a product."));
        return;
    }
    // The answer may come long after this call, even after the store has gone, so the callback
    // tests the lifetime first and looks the transaction up again by its key.
    store_.purchaseConfirmation().ask(
        *product, payment,
        [this, alive = store_.lifetime(), key = transaction->queueKey()](bool yes) {
            if (!alive.expired()) {
                confirmed(key, yes);
            }
        });
}

void PaymentQueue::confirmed(const std::string& queueKey, bool yes) {
    const TransactionRef* transaction = find(queueKey);
    // Only a purchasing transaction takes an answer, so a second answer, or one for a transaction
    // already settled, changes nothing.
    if (!transaction || (*transaction)->transactionState() != TransactionState::purchasing) {
        return;
    }
    const StoreTestControls controls = store_.testControls();
    // A refusal by the user wins over whatever outcome the test controls ask for.
    if (!yes || controls.payment == StoreTestControls::PaymentOutcome::cancel) {
        fail(queueKey,
             storeError(StoreErrorCode::paymentCancelled, "The user cancelled the payment."));
        return;
    }
    switch (controls.payment) {
        case StoreTestControls::PaymentOutcome::purchase:
            purchase(queueKey);
            break;
        case StoreTestControls::PaymentOutcome::fail:
            fail(queueKey, storeError(controls.failureCode, "The payment failed."));
            break;
        // Stays in the queue without an error or a date until resolveDeferredPayments() settles
        // it.
        case StoreTestControls::PaymentOutcome::defer:
            change(queueKey, [](PaymentTransaction::Fields& fields) {
                fields.state = TransactionState::deferred;
            });
            break;
        // Already dealt with before the switch.
        case StoreTestControls::PaymentOutcome::cancel:
            break;
    }
}

// Completes a confirmed or an approved deferred payment. The identifier is made before anything
// changes, so a failing random source leads to a failed transaction rather than a purchased one
// that lacks its identifier. It is left empty only when the test controls say so.
void PaymentQueue::purchase(const std::string& queueKey) {
    std::optional<std::string> identifier;
    if (!store_.testControls().omitTransactionIdentifier) {
        identifier = randomUuidString();
        if (!identifier) {
            fail(queueKey, storeError(StoreErrorCode::unknown, "No secure random source."));
            return;
        }
    }
    const WallClock::time_point now = store_.now();
    change(queueKey, [&](PaymentTransaction::Fields& fields) {
        fields.state = TransactionState::purchased;
        fields.transactionIdentifier = identifier;
        fields.transactionDate = now;
    });
    // Comes after change(), since heldPurchases() lists a transaction only once its state is
    // purchased. A receipt that cannot be written does not undo the purchase.
    if (const auto error = store_.updateReceipt()) {
        std::cerr << "PaymentQueue: cannot write the receipt: " << error->message << "\n";
    }
}

void PaymentQueue::fail(const std::string& queueKey, const Error& error) {
    change(queueKey, [&](PaymentTransaction::Fields& fields) {
        fields.state = TransactionState::failed;
        fields.error = error;
    });
}

// The one place where a queued transaction gets a new state. It copies the fields, lets edit alter
// the copy and swaps in a new object, so references that observers or posted calls already hold
// keep showing the state they were told about. An unknown key does nothing.
void PaymentQueue::change(const std::string& queueKey,
                          const std::function<void(PaymentTransaction::Fields&)>& edit) {
    TransactionRef* transaction = find(queueKey);
    if (!transaction) {
        return;
    }
    PaymentTransaction::Fields fields = (*transaction)->fields();
    edit(fields);
    *transaction = std::make_shared<const PaymentTransaction>(std::move(fields));
    save();
    // Captures the new object itself, so a later change cannot alter what this update reports.
    post([this, changed = *transaction](PaymentTransactionObserver& o) {
        o.updatedTransactions(*this, {changed});
    });
}

bool PaymentQueue::finishTransaction(const TransactionRef& transaction) {
    // Looked up by key, so a caller may pass an older object of the same transaction; the state
    // that counts below is that of the queued one.
    TransactionRef* held = transaction ? find(transaction->queueKey()) : nullptr;
    if (!held) {
        return false;
    }
    // A copy of the reference, because held points into the vector that the erase below
    // rearranges.
    const TransactionRef finished = *held;
    if (finished->transactionState() == TransactionState::purchasing) {
        std::cerr << "PaymentQueue: a purchasing transaction cannot be finished\n";
        return false;
    }
    const bool wasPurchased = finished->transactionState() == TransactionState::purchased;
    const Product* product = store_.catalogue().product(finished->payment().productIdentifier);
    const bool owned = std::any_of(owned_.begin(), owned_.end(), [&](const ReceiptEntry& entry) {
        return entry.productIdentifier == finished->payment().productIdentifier;
    });
    // Only a bought non-consumable the catalogue lists is recorded as owned, and once per product.
    // A restored transaction is not recorded, since it came from owned_ in the first place.
    if (wasPurchased && product && product->type == ProductType::nonConsumable && !owned) {
        // Kept before the transaction leaves the queue, so a kill in between loses nothing.
        owned_.push_back(ReceiptEntry::of(*finished));
        saveOwned();
    }
    std::erase(transactions_, finished);
    save();
    // The set of held purchases may just have shrunk: a finished consumable drops out of
    // heldPurchases(), while a non-consumable stays in it through owned_.
    if (wasPurchased) {
        if (const auto error = store_.updateReceipt()) {
            std::cerr << "PaymentQueue: cannot write the receipt: " << error->message << "\n";
        }
    }
    post([this, finished](PaymentTransactionObserver& o) {
        o.removedTransactions(*this, {finished});
    });
    return true;
}

// Builds a fresh transaction for each owned purchase and queues it like any other, so each has to
// be finished in turn. Observers hear of them in one update, followed by the finished call. The
// owned list itself is not changed.
void PaymentQueue::restoreCompletedTransactions() {
    if (const std::optional<long> code = store_.testControls().restoreFailureCode) {
        post([this,
              error = storeError(*code, "The restore failed.")](PaymentTransactionObserver& o) {
            o.restoreCompletedTransactionsFailed(*this, error);
        });
        return;
    }
    std::vector<TransactionRef> restored;
    for (const ReceiptEntry& purchase : owned_) {
        const std::optional<std::string> key = randomUuidString();
        const std::optional<std::string> identifier = randomUuidString();
        if (!key || !identifier) {
            post([this, error = storeError(StoreErrorCode::unknown, "No secure random source.")](
                     PaymentTransactionObserver& o) {
                o.restoreCompletedTransactionsFailed(*this, error);
            });
            return;
        }
        // Each gets its own key and identifier; the last value links it to the identifier of the
        // original purchase.
        restored.push_back(
            add({*key,
                 {purchase.productIdentifier, purchase.quantity, purchase.applicationUsername},
                 TransactionState::restored,
                 identifier,
                 store_.now(),
                 std::nullopt,
                 purchase.transactionIdentifier}));
    }
    if (!restored.empty()) {
        save();
        post([this, restored](PaymentTransactionObserver& o) {
            o.updatedTransactions(*this, restored);
        });
    }
    // Sent even when nothing is owned, so whoever asked always hears an end to a restore that did
    // not fail.
    post([this](PaymentTransactionObserver& o) { o.restoreCompletedTransactionsFinished(*this); });
}

void PaymentQueue::resolveDeferredPayments(bool approved) {
    // The keys are collected first because purchase() and fail() replace entries of the list this
    // loop walks.
    std::vector<std::string> deferred;
    for (const TransactionRef& transaction : transactions_) {
        if (transaction->transactionState() == TransactionState::deferred) {
            deferred.push_back(transaction->queueKey());
        }
    }
    for (const std::string& key : deferred) {
        if (approved) {
            purchase(key);
        } else {
            fail(key,
                 storeError(StoreErrorCode::paymentNotAllowed, "The payment was not approved."));
        }
    }
}

// Joins bought but unfinished transactions with the owned products, the former first.
std::vector<ReceiptEntry> PaymentQueue::heldPurchases() const {
    std::vector<ReceiptEntry> held;
    for (const TransactionRef& transaction : transactions_) {
        if (transaction->transactionState() == TransactionState::purchased) {
            held.push_back(ReceiptEntry::of(*transaction));
        }
    }
    for (const ReceiptEntry& purchase : owned_) {
        // A purchase can be in both lists, for instance after a kill between saveOwned() and
        // save() in finishTransaction(); the shared identifier then makes it count once. One
        // without an identifier cannot be matched and is kept as it is.
        const bool listed =
            purchase.transactionIdentifier &&
            std::any_of(held.begin(), held.end(), [&](const ReceiptEntry& entry) {
                return entry.transactionIdentifier == purchase.transactionIdentifier;
            });
        if (!listed) {
            held.push_back(purchase);
        }
    }
    return held;
}

// The pointer leads into the vector, so it lets change() replace the entry in place, but it must
// not be used after anything is added or erased. Null when no entry has the key.
TransactionRef* PaymentQueue::find(const std::string& queueKey) {
    const auto found = std::find_if(
        transactions_.begin(), transactions_.end(),
        [&](const TransactionRef& transaction) { return transaction->queueKey() == queueKey; });
    return found == transactions_.end() ? nullptr : &*found;
}

// Calls observers from the main loop, never from inside the method that made the change, so an
// observer can call back into the queue without meeting a half-done step. With only set, just that
// observer is called, provided it is still registered.
void PaymentQueue::post(std::function<void(PaymentTransactionObserver&)> call,
                        PaymentTransactionObserver* only) {
    MainLoop::shared().post([this, alive = store_.lifetime(), call = std::move(call), only] {
        // Must come before any use of this, which may be gone together with the store.
        if (alive.expired()) {
            return;
        }
        // A copy, because an observer may add or remove observers during its call and so upset a
        // loop over observers_ itself. One added meanwhile is first called for the next post.
        const std::vector<PaymentTransactionObserver*> targets =
            only ? std::vector<PaymentTransactionObserver*>{only} : observers_;
        for (PaymentTransactionObserver* observer : targets) {
            // One removed meanwhile (perhaps by an observer before it) hears nothing more.
            if (alive.expired() ||
                std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
                continue;
            }
            // An exception stops here, so the remaining observers are still called and the main
            // loop does not see it.
            try {
                call(*observer);
            } catch (const std::exception& exception) {
                std::cerr << "PaymentQueue: an observer threw: " << exception.what() << "\n";
            } catch (...) {
                std::cerr << "PaymentQueue: an observer threw\n";
            }
        }
    });
}

}  // namespace platform::store
