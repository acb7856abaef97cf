#pragma once

#include <string>

#include "core/interfaces/PayRequest.h"

namespace sdk {

// What the purchase flow reports about the pay it runs. Main thread.
class PurchaseFlowDelegate {
  public:
    virtual ~PurchaseFlowDelegate() = default;

    virtual void purchaseDidSucceed(const PayRequest& request) = 0;
    // The message may be empty.
    virtual void purchaseDidFail(const std::string& message) = 0;
    virtual void purchaseDidCancel() = 0;
    virtual void openPayURL(const std::string& url) = 0;
    // Asked before a channel is paid: true when an outside channel platform takes the pay over
    // (the flow then reports nothing more for it).
    virtual bool channelPayIfNeeded(const PayRequest& order, const std::string& payType) = 0;
};

}  // namespace sdk
