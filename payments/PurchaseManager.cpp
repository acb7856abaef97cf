/*
 * Takes a purchase from product lookup through payment, receipt and server verdict to the end of
 * its store transaction. startObserving has to come first, because it creates the record store
 * without which guardError refuses every buy. A buy then runs buyProduct, requestProduct, the
 * products response, the payment queue's updates and purchased, which fetches the receipt and
 * hands the record to the pending store. That store calls back into verifyRecord, the delegate
 * answers, and verificationEnded settles the record. resendPendingRecords feeds records left over
 * from earlier attempts into the same path, while state_ keeps new buys and restores out as long
 * as work is running.
 */
#include "payments/PurchaseManager.h"

#include <algorithm>

#include "foundation/config/ConfigEntry.h"
#include "foundation/config/SDKConfig.h"
#include "foundation/encoding/Base64.h"
#include "foundation/logging/SDKLogger.h"
#include "payments/PurchaseError.h"
#include "platform/device/Application.h"
#include "platform/device/Uuid.h"
#include "platform/runtime/AtomicFile.h"
#include "platform/runtime/MainLoop.h"
#include "platform/store/StoreError.h"

namespace sdk {
namespace {

using platform::store::TransactionRef;
using platform::store::TransactionState;

// The product's price with at least two decimals ("4.99", "6.00"), as the server reads it.
std::string priceText(const platform::store::Decimal& price) {
    std::string text = price.stringValue();
    const auto point = text.find('.');
    // Counts the digits behind the point: "4.9" gives 3 - 1 - 1 = 1, so one zero makes it "4.90";
    // "6" has no point and becomes "6.00"; "1.234" already has three and is left unrounded.
    const std::size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
    if (point == std::string::npos) {
        text += '.';
    }
    for (std::size_t i = decimals; i < 2; ++i) {
        text += '0';
    }
    return text;
}

}  // namespace

PurchaseManager& PurchaseManager::shared() {
    static PurchaseManager manager(SDKConfig::shared(), platform::store::Store::shared(),
                                   platform::Keychain::shared());
    return manager;
}

// The config, store and keychain are kept by reference and must outlive the manager.
PurchaseManager::PurchaseManager(const SDKConfig& config, platform::store::Store& store,
                                 const platform::Keychain& keychain)
    : config_(config), store_(store), keychain_(keychain) {
    // Registered at construction, so the app may return to the foreground before startObserving
    // has run; resendPendingRecords then finds no record store and returns.
    foregroundToken_ = platform::NotificationCenter::shared().addObserver(
        platform::Application::willEnterForegroundNotification,
        lifetime_.guard([this](const nlohmann::json&) { resendPendingRecords(); }));
}

PurchaseManager::~PurchaseManager() {
    if (observing_) {
        // The queue and both requests were given this object as a raw pointer, so they are
        // detached here before it goes away.
        store_.paymentQueue().removeTransactionObserver(this);
    }
    if (productsRequest_) {
        productsRequest_->cancel();
    }
    if (receiptRefresh_) {
        receiptRefresh_->cancel();
    }
}

// The delegate is not owned: whoever sets it must clear it before it is destroyed. The log sink
// reads delegate_ for each line instead of capturing the pointer, so passing null also silences
// the log.
void PurchaseManager::setDelegate(PurchaseManagerDelegate* delegate) {
    delegate_ = delegate;
    PurchaseLog::setSink(lifetime_.guard([this](const std::string& line) {
        if (delegate_) {
            delegate_->purchaseLog(line);
        }
    }));
}

// The new state is stored before the delegate hears of it, so purchaseState() already agrees
// inside the callback. The delegate is told even when the state has not changed.
void PurchaseManager::setState(PurchaseState state) {
    state_ = state;
    if (delegate_) {
        delegate_->purchaseStateDidChange(state);
    }
}

// May be called again: the record store and the observer are set up once, so later service and
// account names have no effect and only the records are logged again.
void PurchaseManager::startObserving(std::optional<std::string> service,
                                     std::optional<std::string> account) {
    platform::assertMainThread();
    if (!recordStore_) {
        recordStore_ = std::make_unique<PendingPurchaseStore>(
            config_, keychain_, std::move(service), std::move(account));
        recordStore_->setDelegate(this);
    }
    // The record store has to exist by now, because updatedTransactions writes to it without a
    // check when a payment starts.
    if (!observing_) {
        observing_ = true;
        // A newly added observer hears the transactions still queued as one update.
        store_.paymentQueue().addTransactionObserver(this);
        platform::MainLoop::shared().postAfter(kStartResendDelay,
                                               lifetime_.guard([this] { resendPendingRecords(); }));
    }
    const auto records = recordStore_->allRecords();
    for (std::size_t i = 0; i < records.size(); ++i) {
        SDK_LOG(LogLevels::kDebug, config_.strings().storeKitLogText01, i + 1, records.size(),
                static_cast<long>(records[i].status), records[i].logForm(config_).dump());
    }
}

bool PurchaseManager::hasUnfinishedTransaction() const {
    if (!recordStore_) {
        return false;
    }
    const auto records = recordStore_->allRecords();
    return std::any_of(records.begin(), records.end(), [](const PurchaseTransactionRecord& r) {
        // Cancelled and purchasing records do not count, so a buy the user called off does not
        // block the next one. Verified and rejected ones do not count either, as their verdict is
        // known.
        return r.status == PurchaseRecordStatus::failed ||
               r.status == PurchaseRecordStatus::purchased ||
               r.status == PurchaseRecordStatus::retryLater;
    });
}

// The first failing check decides the error: with a retryLater record stored while the state is
// verifying, the caller gets unfinishedPurchase and not busy. Such a record refuses a buy even
// when the state is idle.
std::optional<platform::Error> PurchaseManager::guardError() const {
    if (!recordStore_) {
        return purchaseError(config_, PurchaseErrorCode::notSetUp);
    }
    if (hasUnfinishedTransaction()) {
        return purchaseError(config_, PurchaseErrorCode::unfinishedPurchase);
    }
    if (state_ != PurchaseState::idle) {
        return purchaseError(config_, PurchaseErrorCode::busy);
    }
    return std::nullopt;
}

void PurchaseManager::buyProduct(const std::string& userId,
                                 const std::optional<std::string>& productId,
                                 const std::optional<std::string>& serverOrderNumber) {
    platform::assertMainThread();
    std::optional<platform::Error> error = guardError();
    // The payment names its user; a buy without one could never be tied to its order.
    if (!error && (!productId || !serverOrderNumber || userId.empty())) {
        error = purchaseError(config_, PurchaseErrorCode::missingValue);
    }
    if (error) {
        if (delegate_) {
            delegate_->didFailPurchase(nullptr, *error);
        }
        return;
    }
    // Kept in members because the payment is only built when the product answer arrives, and
    // paymentUsername reads them then. They are written after the checks, so a refused buy leaves
    // the values of a running one intact.
    userId_ = userId;
    productIdentifier_ = *productId;
    serverOrderNumber_ = *serverOrderNumber;
    // Must be set before requestProduct: it selects the delegate callback for an error there, and
    // later decides whether the product found is paid for or only reported.
    isBuying_ = true;
    requestProduct(productId);
}

void PurchaseManager::requestProduct(const std::optional<std::string>& productId) {
    std::optional<platform::Error> error = guardError();
    if (!error && !productId) {
        error = purchaseError(config_, PurchaseErrorCode::productNotFound);
    }
    if (error) {
        if (delegate_ && isBuying_) {
            delegate_->didFailPurchase(nullptr, *error);
        } else if (delegate_) {
            delegate_->didFetchProduct(nullptr, &*error);
        }
        return;
    }
    // An idle state does not prove that no request is open: a verification that ends meanwhile
    // also sets the state to idle. The older request is cancelled so that only one can answer.
    if (productsRequest_) {
        productsRequest_->cancel();
    }
    productIdentifier_ = *productId;
    // Set before the start, so an answer delivered from within start() is not overwritten by this
    // state.
    setState(PurchaseState::fetchingProduct);
    productsRequest_ = store_.makeProductsRequest({*productId});
    productsRequest_->setDelegate(this);
    productsRequest_->start();
}

std::string PurchaseManager::paymentUsername(const platform::store::Product& product) const {
    const auto& strings = config_.strings();
    // Each inner pair starts with a string, which makes the JSON value an object and not an array.
    // The text travels with the payment and comes back on its transaction, where it is the only
    // link to the user and the server order.
    const nlohmann::json username{
        {entryText(strings.paymentUsernameKey1), priceText(product.price)},
        {entryText(strings.paymentUsernameKey2), serverOrderNumber_},
        {entryText(strings.paymentUsernameKey3), userId_},
        {entryText(strings.paymentUsernameKey4), product.priceLocale.currencyCode},
    };
    return username.dump(2);
}

void PurchaseManager::productsRequestDidReceiveResponse(
    platform::store::ProductsRequest& request, const platform::store::ProductsResponse& response) {
    // A request that has been replaced may still answer; only the one held now counts.
    if (&request != productsRequest_.get()) {
        return;
    }
    // This may drop the last reference to the request, so the request parameter must not be used
    // below.
    productsRequest_.reset();
    SDK_LOG(LogLevels::kDebug, config_.strings().storeKitLogText03, response.products.size());
    // Points into the response and is valid only during this call. The loop has no early exit, so
    // the currency of every product is logged, and the last match would win.
    const platform::store::Product* product = nullptr;
    for (const auto& candidate : response.products) {
        SDK_LOG(LogLevels::kDebug, config_.strings().storeKitLogText04,
                candidate.priceLocale.currencySymbol, candidate.priceLocale.currencyCode);
        if (candidate.productIdentifier == productIdentifier_) {
            product = &candidate;
        }
    }
    if (!isBuying_) {
        // Idle is set before the delegate is told, so the callback can start the next request
        // without being refused as busy.
        setState(PurchaseState::idle);
        if (delegate_) {
            const platform::Error notFound =
                purchaseError(config_, PurchaseErrorCode::productNotFound);
            delegate_->didFetchProduct(product, product ? nullptr : &notFound);
        }
        return;
    }
    if (!product) {
        // Here the delegate is told while the state is still fetchingProduct, so a new buy started
        // from inside this callback is refused.
        if (delegate_) {
            delegate_->didFailPurchase(nullptr,
                                       purchaseError(config_, PurchaseErrorCode::productNotFound));
        }
        setState(PurchaseState::idle);
        return;
    }
    platform::store::Payment payment = platform::store::Payment::forProduct(*product);
    // The user name has to be on the payment before it is queued, since every later step reads it
    // from the transaction's payment.
    payment.applicationUsername = paymentUsername(*product);
    SDK_LOG(LogLevels::kDebug, config_.strings().storeKitLogText05, product->productIdentifier,
            maskedForLog(*payment.applicationUsername));
    setState(PurchaseState::purchasing);
    store_.paymentQueue().addPayment(payment);
}

void PurchaseManager::requestDidFinish(platform::store::StoreRequest& request) {
    // A finished products request needs nothing here, because its response has its own callback.
    if (&request == receiptRefresh_.get()) {
        SDK_LOG(LogLevels::kDebug, config_.strings().storeKitLogText10);
        receiptRefreshEnded(true, nullptr);
    }
}

void PurchaseManager::requestDidFail(platform::store::StoreRequest& request,
                                     const platform::Error& error) {
    if (&request == receiptRefresh_.get()) {
        SDK_LOG(LogLevels::kDebug, config_.strings().storeKitLogText11, error.message);
        receiptRefreshEnded(false, &error);
        return;
    }
    if (&request != productsRequest_.get()) {
        return;
    }
    productsRequest_.reset();
    SDK_LOG(LogLevels::kDebug, config_.strings().storeKitLogText17, error.message);
    // The delegate gets the SDK's own error code; the store's message goes to the log only.
    if (delegate_) {
        delegate_->didFailPurchase(nullptr,
                                   purchaseError(config_, PurchaseErrorCode::productRequestFailed));
    }
    setState(PurchaseState::idle);
}

void PurchaseManager::updatedTransactions(platform::store::PaymentQueue&,
                                          const std::vector<TransactionRef>& transactions) {
    for (const TransactionRef& transaction : transactions) {
        switch (transaction->transactionState()) {
            case TransactionState::purchasing: {
                const auto& username = transaction->payment().applicationUsername;
                // Payments made by this class carry a user name. One without it cannot be tied to
                // an order, so no record is kept for it.
                if (!username) {
                    SDK_LOG(LogLevels::kDebug, config_.strings().storeKitLogText06);
                    break;
                }
                // Makes this the buy in progress, which isCurrent recognises by its user name. The
                // record is stored before the outcome is known, so there is a trace of the payment
                // if the process ends first.
                currentRecord_ = PurchaseTransactionRecord::withProduct(
                    config_, transaction->payment().productIdentifier, username);
                recordStore_->addRecord(*currentRecord_);
                break;
            }
            case TransactionState::purchased:
                purchased(transaction);
                break;
            case TransactionState::failed:
                failed(transaction);
                break;
            case TransactionState::restored:
                store_.paymentQueue().finishTransaction(transaction);
                break;
            case TransactionState::deferred:
                // The transaction is neither finished nor recorded here; its final state comes
                // with a later update.
                SDK_LOG(LogLevels::kDebug, config_.strings().storeKitLogText07);
                break;
        }
    }
}

bool PurchaseManager::isCurrent(const PurchaseTransactionRecord& record) const {
    // The check for a present name matters: two absent optionals compare equal, and two unnamed
    // purchases would otherwise pass for the same one.
    return currentRecord_ && currentRecord_->applicationUsername() &&
           currentRecord_->applicationUsername() == record.applicationUsername();
}

void PurchaseManager::purchased(const TransactionRef& transaction) {
    if (!recordStore_) {
        return;
    }
    std::optional<std::string> identifier = transaction->transactionIdentifier();
    if (!identifier) {
        identifier = platform::randomUuidString();
        SDK_LOG(LogLevels::kDebug, config_.strings().storeKitLogText08, identifier.value_or(""));
    }
    const auto& payment = transaction->payment();
    SDK_LOG(LogLevels::kDebug, config_.strings().storeKitLogText09, payment.productIdentifier,
            maskedForLog(payment.applicationUsername.value_or("")),
            static_cast<long>(transaction->transactionState()));
    PurchaseTransactionRecord record = PurchaseTransactionRecord::withProduct(
        config_, payment.productIdentifier, payment.applicationUsername);
    record.transactionIdentifier = identifier;
    // Decided already by an earlier process that went away before finishing it.
    for (const PurchaseTransactionRecord& stored : recordStore_->allRecords()) {
        const bool decided = stored.status == PurchaseRecordStatus::verified ||
                             stored.status == PurchaseRecordStatus::rejected;
        if (decided && stored.transactionIdentifier == identifier) {
            // Reuses the stored verdict: the transaction is finished and the record removed,
            // without a receipt, a second verification or a call to the delegate.
            finishRecord(stored);
            return;
        }
    }
    // Worked out now and captured, because fetching the receipt may take several refreshes and
    // currentRecord_ can change before the answer comes.
    const bool current = isCurrent(record);
    if (current) {
        currentRecord_->transactionIdentifier = identifier;
    }
    fetchReceipt(lifetime_.guard([this, record, current](std::optional<std::string> receipt) {
        PurchaseTransactionRecord paid = record;
        if (!receipt) {
            // Still paid and unfinished: kept to be verified again later.
            paid.status = PurchaseRecordStatus::retryLater;
            recordStore_->addRecord(paid);
            recordStore_->updateStatus(paid);
            if (current) {
                // The transaction stays in the queue and the retryLater record makes guardError
                // refuse further buys until a resend settles it.
                setState(PurchaseState::idle);
                currentRecord_.reset();
                if (delegate_) {
                    delegate_->didFailPurchase(
                        &paid, purchaseError(config_, PurchaseErrorCode::verificationFailed));
                }
            }
            return;
        }
        paid.receipt = std::move(receipt);
        // This tells of the payment only. The server's verdict follows separately through the
        // verification callbacks.
        if (delegate_) {
            delegate_->didPurchase(paid);
        }
        // The pending store calls back into verifyRecord, where the state becomes verifying.
        recordStore_->verifyRecord(paid);
    }));
}

void PurchaseManager::failed(const TransactionRef& transaction) {
    const auto& payment = transaction->payment();
    PurchaseTransactionRecord record = PurchaseTransactionRecord::withProduct(
        config_, payment.productIdentifier, payment.applicationUsername);
    if (currentRecord_ && isCurrent(record)) {
        // The stored copy carries what has been gathered for this buy so far, which a record
        // rebuilt from the payment would lack.
        record = *currentRecord_;
    }
    record.error = transaction->error();
    const platform::Error error = record.error.value_or(
        platform::store::storeError(platform::store::StoreErrorCode::unknown, ""));
    if (recordStore_) {
        // A cancelled record stays, marked as such, and resendPendingRecords drops it later; for
        // other errors the record is removed at once.
        if (error.code == static_cast<long>(platform::store::StoreErrorCode::paymentCancelled)) {
            record.status = PurchaseRecordStatus::cancelled;
            recordStore_->updateStatus(record);
        } else {
            record.status = PurchaseRecordStatus::failed;
            recordStore_->removeRecord(record);
        }
    }
    const bool current = isCurrent(record);
    if (delegate_) {
        delegate_->didFailPurchase(&record, error);
    }
    // No payment went through, so no verdict is awaited. Left unfinished, the transaction would be
    // delivered to the observer again.
    store_.paymentQueue().finishTransaction(transaction);
    // A failure of some other transaction leaves the running buy and its state alone.
    if (current) {
        currentRecord_.reset();
        setState(PurchaseState::idle);
    }
}

// Calls the completion before returning when the receipt file can be read, otherwise after a
// refresh has ended. Callers must be ready for both orders.
void PurchaseManager::fetchReceipt(ReceiptCompletion completion) {
    if (const auto document = platform::AtomicFile::read(store_.receiptPath())) {
        receiptRefreshes_ = 0;
        completion(Base64::encoded(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(document->data()), document->size())));
        return;
    }
    // Callers that arrive while a refresh is open join this list, so one refresh answers them all.
    pendingReceiptCompletions_.push_back(std::move(completion));
    if (!receiptRefresh_) {
        refreshReceipt();
    }
}

void PurchaseManager::refreshReceipt() {
    ++receiptRefreshes_;
    receiptRefresh_ = store_.makeReceiptRefreshRequest();
    receiptRefresh_->setDelegate(this);
    receiptRefresh_->start();
}

void PurchaseManager::receiptRefreshEnded(bool refreshed, const platform::Error* error) {
    receiptRefresh_.reset();
    // A refresh reported as successful is not enough: the file must also be readable, or the
    // attempt counts as failed.
    const auto document =
        refreshed ? platform::AtomicFile::read(store_.receiptPath()) : std::optional<std::string>();
    const bool dismissed =
        error &&
        error->code == static_cast<long>(platform::store::StoreErrorCode::refreshCancelled);
    // The counter goes up as each refresh starts. Failing refreshes 1 and 2 pass 1 < 3 and 2 < 3
    // and are each followed by a 2 s pause; the third fails 3 < 3, so the waiting callers get no
    // receipt. A refresh the user dismissed is not repeated at all.
    if (!document && !dismissed && receiptRefreshes_ < kMaxReceiptRefreshes) {
        platform::MainLoop::shared().postAfter(kReceiptRefreshPause,
                                               lifetime_.guard([this] { refreshReceipt(); }));
        return;
    }
    receiptRefreshes_ = 0;
    std::optional<std::string> receipt;
    if (document) {
        receipt = Base64::encoded(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(document->data()), document->size()));
    }
    // Moved out before the calls, because a completion may call fetchReceipt again and add to the
    // member list, which would invalidate a loop running over it.
    auto completions = std::move(pendingReceiptCompletions_);
    pendingReceiptCompletions_.clear();
    for (auto& completion : completions) {
        completion(receipt);
    }
}

void PurchaseManager::resendPendingRecords() {
    if (!recordStore_) {
        return;
    }
    // One verification runs at a time. verificationEnded brings the state back to idle when the
    // running one is done.
    if (recordStore_->isVerifying()) {
        SDK_LOG(LogLevels::kDebug, config_.strings().storeKitLogText18);
        setState(PurchaseState::verifying);
        return;
    }
    SDK_LOG(LogLevels::kDebug, config_.strings().storeKitLogText19);
    for (PurchaseTransactionRecord record : recordStore_->allRecords()) {
        switch (record.status) {
            // verificationEnded normally removes verified and rejected records itself. They turn
            // up here when the process ended between storing the verdict and removing the record.
            case PurchaseRecordStatus::verified:
                // Decided already: only its transaction is left to finish.
                if (delegate_) {
                    delegate_->didVerifyPendingPurchase(record);
                }
                finishRecord(record);
                break;
            case PurchaseRecordStatus::purchased:
            case PurchaseRecordStatus::retryLater:
                setState(PurchaseState::verifying);
                fetchReceipt(lifetime_.guard([this, record](std::optional<std::string> receipt) {
                    if (!receipt) {
                        return;  // stays pending for the next resend
                    }
                    // The receipt is read anew each time, since verificationEnded clears it from a
                    // record that is to be retried.
                    PurchaseTransactionRecord resent = record;
                    resent.receipt = std::move(receipt);
                    recordStore_->verifyRecord(resent);
                }));
                break;
            case PurchaseRecordStatus::rejected:
                if (delegate_) {
                    delegate_->didFailPendingPurchase(
                        record, purchaseError(config_, PurchaseErrorCode::verificationFailed));
                }
                finishRecord(record);
                break;
            case PurchaseRecordStatus::failed:
                recordStore_->removeRecord(record);
                break;
            case PurchaseRecordStatus::cancelled:
                // Starting from a count of 0, three resends raise it to 3 and the fourth removes
                // the record.
                if (record.retryCount >= kMaxCancelledResends) {
                    recordStore_->removeRecord(record);
                } else {
                    ++record.retryCount;
                    recordStore_->updateRetryCount(record);
                }
                break;
            case PurchaseRecordStatus::purchasing:
                break;
        }
    }
    // Reached with verifying still set when nothing went to the server, for example while a
    // receipt refresh is pending. verifyRecord sets the state again once that receipt arrives.
    if (state_ == PurchaseState::verifying && !recordStore_->isVerifying()) {
        setState(PurchaseState::idle);
    }
}

TransactionRef PurchaseManager::queuedTransaction(const std::string& identifier) const {
    for (const TransactionRef& transaction : store_.paymentQueue().transactions()) {
        // A transaction without an identifier never equals the text, so it is passed over.
        if (transaction->transactionIdentifier() == identifier) {
            return transaction;
        }
    }
    return nullptr;
}

void PurchaseManager::finishRecord(const PurchaseTransactionRecord& record) {
    if (!record.transactionIdentifier) {
        recordStore_->removeRecord(record);
        return;
    }
    // Only the record's own transaction: another purchase of the same product may still be
    // waiting for its own verdict.
    // The queue is read whole when the store opens, so a transaction not in it is finished.
    if (const TransactionRef transaction = queuedTransaction(*record.transactionIdentifier)) {
        SDK_LOG(LogLevels::kDebug, config_.strings().storeKitLogText12);
        // Finished before the record is removed. If the process ends in between, the next resend
        // no longer finds the transaction and just drops the record; the other way round, the
        // verdict would be lost and the purchase verified again.
        store_.paymentQueue().finishTransaction(transaction);
    } else {
        SDK_LOG(LogLevels::kDebug, config_.strings().storeKitLogText13);
    }
    recordStore_->removeRecord(record);
}

void PurchaseManager::verifyRecord(const PurchaseTransactionRecord& record) {
    setState(PurchaseState::verifying);
    if (!delegate_) {
        // Nobody to ask: it stays pending.
        verificationEnded(record, static_cast<int>(VerificationResult::retryLater));
        return;
    }
    // Shared through a pointer because std::function may be copied, and all copies must see the
    // same flag. Only the first answer counts.
    auto answered = std::make_shared<bool>(false);
    delegate_->verifyPurchaseRecord(
        record, [this, record, answered, probe = lifetime_.probe()](int result) {
            if (*answered || !probe.ownerAlive()) {
                return;
            }
            *answered = true;
            // Posted, so the verdict is handled after verifyPurchaseRecord has returned, even when
            // the delegate answers from inside that call.
            platform::MainLoop::shared().post(
                lifetime_.guard([this, record, result] { verificationEnded(record, result); }));
        });
}

void PurchaseManager::verificationEnded(PurchaseTransactionRecord record, int result) {
    SDK_LOG(LogLevels::kDebug, config_.strings().storeKitLogText14, static_cast<long>(result),
            record.logForm(config_).dump());
    const bool current = isCurrent(record);
    if (result == static_cast<int>(VerificationResult::verified)) {
        record.status = PurchaseRecordStatus::verified;
        // Kept as decided before the transaction goes, so a kill in between does not send it
        // for verification again.
        recordStore_->updateStatus(record);
        // The delegate is told before the record goes. If the process ends between the two, a
        // later resend can report the same purchase again, so the receiver must cope with hearing
        // it twice.
        if (delegate_) {
            current ? delegate_->didVerifyPurchase(record)
                    : delegate_->didVerifyPendingPurchase(record);
        }
        finishRecord(record);
    } else {
        const platform::Error error = purchaseError(config_, PurchaseErrorCode::verificationFailed);
        record.error = error;
        if (result == static_cast<int>(VerificationResult::rejected)) {
            record.status = PurchaseRecordStatus::rejected;
            recordStore_->updateStatus(record);
            // A rejected purchase is finished too, as its verdict is final and the store would
            // otherwise keep delivering it. In the retryLater branch the transaction stays queued.
            finishRecord(record);
        } else {
            record.status = PurchaseRecordStatus::retryLater;
            record.receipt.reset();
            recordStore_->updateStatus(record);
        }
        if (delegate_) {
            current ? delegate_->didFailVerification(record, error)
                    : delegate_->didFailPendingPurchase(record, error);
        }
    }
    if (current) {
        currentRecord_.reset();
    }
    // Frees the pending store for its next record. Whether it is still verifying is asked only
    // afterwards, so the state does not drop to idle while another record is being verified.
    recordStore_->verificationFinished(record);
    if (!recordStore_->isVerifying()) {
        setState(PurchaseState::idle);
    }
}

void PurchaseManager::restorePurchases() {
    if (const auto error = guardError()) {
        if (delegate_) {
            delegate_->didRestoreProducts(nullptr, &*error);
        }
        return;
    }
    // Keeps buys and lookups out until one of the two restore callbacks sets the state back to
    // idle.
    setState(PurchaseState::restoring);
    store_.paymentQueue().restoreCompletedTransactions();
}

void PurchaseManager::restoreCompletedTransactionsFinished(platform::store::PaymentQueue& queue) {
    // Takes every transaction in the queue, so a product with several transactions is listed
    // several times. The delegate gets a pointer to this local list and must copy what it wants to
    // keep.
    std::vector<std::string> products;
    for (const TransactionRef& transaction : queue.transactions()) {
        SDK_LOG(LogLevels::kDebug, config_.strings().storeKitLogText15,
                transaction->payment().productIdentifier);
        products.push_back(transaction->payment().productIdentifier);
    }
    setState(PurchaseState::idle);
    if (delegate_) {
        delegate_->didRestoreProducts(&products, nullptr);
    }
}

void PurchaseManager::restoreCompletedTransactionsFailed(platform::store::PaymentQueue&,
                                                         const platform::Error& error) {
    SDK_LOG(LogLevels::kDebug, config_.strings().storeKitLogText16, error.message);
    setState(PurchaseState::idle);
    if (delegate_) {
        delegate_->didRestoreProducts(nullptr, &error);
    }
}

// Touches the stored records only. Transactions in the payment queue stay there, so a caller that
// wants both gone has to finish those itself.
void PurchaseManager::removeAllRecords() {
    if (recordStore_) {
        recordStore_->removeAllRecords();
    }
}

}  // namespace sdk
