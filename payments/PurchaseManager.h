#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "payments/PendingPurchaseStore.h"
#include "payments/PurchaseTransactionRecord.h"
#include "platform/runtime/LifetimeGuard.h"
#include "platform/runtime/NotificationCenter.h"
#include "platform/store/PaymentQueue.h"
#include "platform/store/Store.h"
#include "platform/store/StoreRequest.h"

namespace sdk {

class SDKConfig;

// What the purchase manager is doing.
enum class PurchaseState : unsigned {
    idle = 0,
    fetchingProduct = 1,
    purchasing = 2,
    restoring = 3,
    verifying = 4,
};

// The server's decision on one record, as the manager's delegate answers it.
enum class VerificationResult : int {
    verified = 1,
    rejected = 2,
    retryLater = 3,
};

// What the purchase manager asks and tells: verification is required, everything else is
// optional (does nothing unless overridden). Main thread.
class PurchaseManagerDelegate {
  public:
    // Must be called exactly once, on every path: until it is, the manager stays verifying
    // and admits no other verification. A value other than the three results counts as a
    // failure that is tried again later.
    using VerificationCompletion = std::function<void(int result)>;

    virtual ~PurchaseManagerDelegate() = default;
    virtual void verifyPurchaseRecord(const PurchaseTransactionRecord& record,
                                      VerificationCompletion completion) = 0;
    virtual void purchaseStateDidChange(PurchaseState) {}
    virtual void didFetchProduct(const platform::store::Product*, const platform::Error*) {}
    virtual void didPurchase(const PurchaseTransactionRecord&) {}
    // The record is absent when the buy did not get as far as a transaction.
    virtual void didFailPurchase(const PurchaseTransactionRecord*, const platform::Error&) {}
    virtual void didRestoreProducts(const std::vector<std::string>*, const platform::Error*) {}
    virtual void didVerifyPurchase(const PurchaseTransactionRecord&) {}
    virtual void didFailVerification(const PurchaseTransactionRecord&, const platform::Error&) {}
    virtual void didVerifyPendingPurchase(const PurchaseTransactionRecord&) {}
    virtual void didFailPendingPurchase(const PurchaseTransactionRecord&, const platform::Error&) {}
    virtual void purchaseLog(const std::string&) {}
};

// The SDK's client of the app store: buys one product with its server order written into the
// payment's user name, keeps every purchase in the pending purchase store until the server has
// decided on it, has the delegate verify it, and finishes the store's transaction only after
// that decision. What is pending is sent again shortly after observation starts, on every
// return to the foreground and on request. Main thread.
class PurchaseManager : public platform::store::PaymentTransactionObserver,
                        public platform::store::ProductsRequestDelegate,
                        public PendingPurchaseStoreDelegate {
  public:
    static constexpr auto kStartResendDelay = std::chrono::seconds(3);
    // A receipt that cannot be had is asked for this often, this far apart, before the buy
    // gives up on it (the purchase stays pending).
    static constexpr int kMaxReceiptRefreshes = 3;
    static constexpr auto kReceiptRefreshPause = std::chrono::seconds(2);
    // Cancelled records are dropped at this resend count.
    static constexpr int kMaxCancelledResends = 3;

    static PurchaseManager& shared();

    PurchaseManager(const SDKConfig& config, platform::store::Store& store,
                    const platform::Keychain& keychain);
    ~PurchaseManager() override;
    PurchaseManager(const PurchaseManager&) = delete;
    PurchaseManager& operator=(const PurchaseManager&) = delete;

    // Also the receiver of the purchase log's lines.
    void setDelegate(PurchaseManagerDelegate* delegate);
    PurchaseState purchaseState() const { return state_; }
    platform::store::PaymentQueue& paymentQueue() { return store_.paymentQueue(); }
    // Nothing before observation starts.
    PendingPurchaseStore* recordStore() { return recordStore_.get(); }

    // Without names, the pending store's default keychain item.
    void startObserving(std::optional<std::string> service = std::nullopt,
                        std::optional<std::string> account = std::nullopt);
    void buyProduct(const std::string& userId, const std::optional<std::string>& productId,
                    const std::optional<std::string>& serverOrderNumber);
    void requestProduct(const std::optional<std::string>& productId);
    void restorePurchases();
    // A stored record is paid, failed or waiting to be verified again.
    bool hasUnfinishedTransaction() const;
    void retryPendingRecords() { resendPendingRecords(); }
    void removeAllRecords();

    // Payment queue.
    void updatedTransactions(
        platform::store::PaymentQueue& queue,
        const std::vector<platform::store::TransactionRef>& transactions) override;
    void restoreCompletedTransactionsFinished(platform::store::PaymentQueue& queue) override;
    void restoreCompletedTransactionsFailed(platform::store::PaymentQueue& queue,
                                            const platform::Error& error) override;
    // Products and receipt requests.
    void productsRequestDidReceiveResponse(
        platform::store::ProductsRequest& request,
        const platform::store::ProductsResponse& response) override;
    void requestDidFinish(platform::store::StoreRequest& request) override;
    void requestDidFail(platform::store::StoreRequest& request,
                        const platform::Error& error) override;
    // Pending store.
    void verifyRecord(const PurchaseTransactionRecord& record) override;

  private:
    using ReceiptCompletion = std::function<void(std::optional<std::string> receipt)>;

    std::optional<platform::Error> guardError() const;
    void setState(PurchaseState state);
    std::string paymentUsername(const platform::store::Product& product) const;
    void purchased(const platform::store::TransactionRef& transaction);
    void failed(const platform::store::TransactionRef& transaction);
    void fetchReceipt(ReceiptCompletion completion);
    void refreshReceipt();
    void receiptRefreshEnded(bool refreshed, const platform::Error* error);
    void resendPendingRecords();
    // Finishes the record's own transaction (found by its id, never by its product) and removes
    // the record.
    void finishRecord(const PurchaseTransactionRecord& record);
    void verificationEnded(PurchaseTransactionRecord record, int result);
    bool isCurrent(const PurchaseTransactionRecord& record) const;
    platform::store::TransactionRef queuedTransaction(const std::string& identifier) const;

    const SDKConfig& config_;
    platform::store::Store& store_;
    const platform::Keychain& keychain_;
    std::unique_ptr<PendingPurchaseStore> recordStore_;
    PurchaseManagerDelegate* delegate_ = nullptr;
    PurchaseState state_ = PurchaseState::idle;
    bool isBuying_ = false;
    bool observing_ = false;
    std::string userId_;
    std::string productIdentifier_;
    std::string serverOrderNumber_;
    std::optional<PurchaseTransactionRecord> currentRecord_;
    std::shared_ptr<platform::store::ProductsRequest> productsRequest_;
    std::shared_ptr<platform::store::ReceiptRefreshRequest> receiptRefresh_;
    std::vector<ReceiptCompletion> pendingReceiptCompletions_;
    int receiptRefreshes_ = 0;
    platform::ObserverToken foregroundToken_;
    platform::LifetimeGuard lifetime_;
};

}  // namespace sdk
