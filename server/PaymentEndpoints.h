#pragma once

#include "server/EndpointGroup.h"

namespace server {

// Order creation (App Store and web-page orders), order status and receipt verification.
class PaymentEndpoints : public EndpointGroup {
  public:
    using EndpointGroup::EndpointGroup;
    void registerIn(EndpointTable& table);

  private:
    nlohmann::json createOrder(ApiCall& call, bool fromWebPage);
    nlohmann::json orderStatus(ApiCall& call);
    nlohmann::json verifyReceipt(ApiCall& call);
    // The caller's own order, or nothing (someone else's order reads as missing).
    std::optional<OrderRecord> ownOrder(const ApiCall& call, const std::string& orderNumber);
    nlohmann::json statusAnswer(const OrderRecord& order, int status) const;
    // The receipt's purchase of the transaction, if it holds one.
    static std::optional<nlohmann::json> purchaseIn(const nlohmann::json& payload,
                                                    const std::string& transactionId);
};

}  // namespace server
