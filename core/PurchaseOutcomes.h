#pragma once

#include <string>

#include "core/interfaces/PayRequest.h"

namespace sdk {

class SDKConfig;
struct ManagerServices;

// The game's pay entry and what the purchase flow reports back, which the SDK manager answers
// as its delegate: the loading HUD, the toasts and alerts, the partners' purchase report, and
// the game's pay callback, which pays started from a web page do not get. Main thread.
class PurchaseOutcomes {
  public:
    PurchaseOutcomes(const SDKConfig& config, const ManagerServices& services);
    PurchaseOutcomes(const PurchaseOutcomes&) = delete;
    PurchaseOutcomes& operator=(const PurchaseOutcomes&) = delete;

    // Logged in only, unless the pay comes from a web page.
    void pay(const PayRequest& request, bool fromWebPage) const;
    void purchaseDidSucceed(const PayRequest& request) const;
    void purchaseDidFail(const std::string& message) const;
    void purchaseDidCancel() const;
    // Drops the purchases left unfinished.
    static void clearPendingPurchases();

  private:
    // Tells the game, unless the pay under way came from a web page.
    void tellGameOfPay(bool paid) const;

    const SDKConfig& config_;
    const ManagerServices& services_;
};

}  // namespace sdk
