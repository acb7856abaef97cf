#pragma once

#include <memory>

#include "core/interfaces/InstalledInterface.h"
#include "core/interfaces/PayRequest.h"
#include "core/interfaces/PurchaseFlowDelegate.h"

namespace sdk {

// The payments layer's purchase flow as the core drives it; payments installs it. Each pay it
// takes ends in one delegate call. Main thread.
class PurchaseFlow : public InstalledInterface<PurchaseFlow> {
  public:
    virtual ~PurchaseFlow() = default;

    virtual void payWithRequest(const PayRequest& request, bool fromWebPage) = 0;
    // Resumes the purchases left unfinished.
    virtual void startStoreObserver() = 0;
    virtual void setDelegate(std::weak_ptr<PurchaseFlowDelegate> delegate) = 0;
    virtual void cleanUpPendingTransactions() = 0;
    // The pay under way was started from a web page.
    virtual bool isWebInitiatedPayment() const = 0;
};

}  // namespace sdk
