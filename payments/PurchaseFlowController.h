#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "core/interfaces/PanelScreenDelegate.h"
#include "core/interfaces/PayRequest.h"
#include "core/interfaces/PurchaseFlow.h"
#include "core/interfaces/PurchaseFlowDelegate.h"
#include "payments/PayModels.h"
#include "payments/PurchaseManager.h"
#include "platform/runtime/LifetimeGuard.h"

namespace sdk {

class APIClient;
class SDKConfig;
class SessionStore;

// Turns one pay request of the game or of a web page into a paid, server-verified order: checks
// the request, has the server create the order, picks the channel (the chooser, a web payment
// confirmed by polling the order, or a store purchase through the purchase manager), verifies
// the store's receipts with the server for the manager, and reports one outcome per request to
// its delegate. Main thread.
class PurchaseFlowController : public PurchaseFlow,
                               public PurchaseManagerDelegate,
                               public PanelScreenDelegate,
                               public std::enable_shared_from_this<PurchaseFlowController> {
  public:
    // The API client asks for a pending order's status this often, 2.0 s apart.
    static constexpr unsigned kOrderStatusRetryCount = 10;
    // A verification that fails on the way is sent again this often, this far apart.
    static constexpr unsigned kMaxVerificationRepeats = 3;
    static constexpr auto kVerificationRetryDelay = std::chrono::seconds(2);
    // A store order still pending after the API client's tries is asked again this often, this
    // far apart, before the purchase is left to be verified later.
    static constexpr unsigned kMaxStatusRounds = 3;
    static constexpr auto kStatusRoundPause = std::chrono::seconds(2);
    static constexpr auto kClearedTextDelay = std::chrono::seconds(2);
    static constexpr auto kClearedHideDelay = std::chrono::seconds(3);

    static std::shared_ptr<PurchaseFlowController> shared();

    PurchaseFlowController(const SDKConfig& config, APIClient& api, SessionStore& sessions,
                           PurchaseManager& manager);
    ~PurchaseFlowController() override;

    // The purchase flow the core drives.
    void payWithRequest(const PayRequest& request, bool fromWebPage) override;
    void startStoreObserver() override;
    void setDelegate(std::weak_ptr<PurchaseFlowDelegate> delegate) override {
        delegate_ = std::move(delegate);
    }
    // Finishes every queued store transaction (each one logged) and forgets every pending
    // purchase.
    void cleanUpPendingTransactions() override;
    bool isWebInitiatedPayment() const override { return isWebInitiatedPayment_; }

    void payWithChannel(const PayChannel& channel, const std::optional<std::string>& productId,
                        const std::optional<std::string>& orderNumber);
    const std::optional<PayRequest>& currentRequest() const { return currentRequest_; }

    // The pay-method chooser.
    bool supports(Operation operation) const override;
    void payWithChannel(const PayChannel& channel) override;
    void cancelPayment() override;

    // The purchase manager.
    void verifyPurchaseRecord(const PurchaseTransactionRecord& record,
                              VerificationCompletion completion) override;
    void didFailPurchase(const PurchaseTransactionRecord* record,
                         const platform::Error& error) override;
    void didFetchProduct(const platform::store::Product* product,
                         const platform::Error* error) override;
    void purchaseStateDidChange(PurchaseState state) override;

  private:
    // One record's way through the server, reported as the request it pays.
    struct Verification {
        PurchaseReceiptInfo info;
        PayRequest report;
        bool forCurrentRequest = false;
        VerificationCompletion completion;
    };

    void orderCreated(const PayRequest& request, const nlohmann::json& response);
    void confirmWebPayment(const std::string& orderNumber);
    void startOrderStatusQuery(const std::string& orderNumber);
    void verify(std::shared_ptr<Verification> verification, unsigned attempt);
    void pollOrderStatus(std::shared_ptr<Verification> verification, unsigned round);
    // Answers the manager, then tells the delegate.
    void finishVerification(const std::shared_ptr<Verification>& verification,
                            VerificationResult result);
    void reportSuccess(const PayRequest& request, bool forCurrentRequest);
    void reportFailure(const std::optional<std::string>& message, bool forCurrentRequest = true);
    void reportCancel();
    std::string formattedError(const platform::Error& error) const;
    bool isRetryError(const platform::Error& error) const;

    const SDKConfig& config_;
    APIClient& api_;
    SessionStore& sessions_;
    PurchaseManager& manager_;
    std::weak_ptr<PurchaseFlowDelegate> delegate_;
    std::optional<PayRequest> currentRequest_;
    bool isWebInitiatedPayment_ = false;
    platform::LifetimeGuard lifetime_;
};

}  // namespace sdk
