#pragma once

#include <chrono>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/runtime/Error.h"

namespace sdk {

class SDKConfig;

// Where a store purchase stands on its way to the server's decision.
enum class PurchaseRecordStatus : unsigned {
    purchasing = 0,
    cancelled = 1,
    failed = 2,
    purchased = 3,  // paid and queued for verification
    retryLater = 4,
    rejected = 5,
    verified = 6,  // the server accepted it; its transaction is not finished yet
};

// One store purchase that the server has not decided on yet. Its payment's user name (the JSON
// the purchase manager writes) ties it to its server order, its user, price and currency.
class PurchaseTransactionRecord {
  public:
    using Clock = std::chrono::system_clock;

    // Status purchasing, created now.
    static PurchaseTransactionRecord withProduct(const SDKConfig& config, std::string productId,
                                                 std::optional<std::string> applicationUsername,
                                                 Clock::time_point now = Clock::now());
    // The stored form and back; nothing for a stored form without a product id.
    nlohmann::json dictionaryRepresentation(const SDKConfig& config) const;
    static std::optional<PurchaseTransactionRecord> fromDictionary(const SDKConfig& config,
                                                                   const nlohmann::json& stored);
    // The stored form with the payment's user name masked, for log lines.
    nlohmann::json logForm(const SDKConfig& config) const;

    // Stores the text and, when it is a JSON object, reads the order, user, price and currency
    // from it; text that is not such an object leaves the four as they were.
    void setApplicationUsername(const SDKConfig& config, std::optional<std::string> text);
    const std::optional<std::string>& applicationUsername() const { return applicationUsername_; }

    // Same product, then the first of these both records have decides: transaction id, user
    // name text, order number, creation less than 60 s apart.
    bool isSameRecord(const PurchaseTransactionRecord& other) const;

    std::optional<std::string> transactionIdentifier;
    std::optional<Clock::time_point> createdAt;
    std::string productIdentifier;
    PurchaseRecordStatus status = PurchaseRecordStatus::purchasing;
    std::optional<std::string> receipt;
    std::optional<platform::Error> error;
    int retryCount = 0;
    std::optional<std::string> userId;
    std::optional<std::string> orderNumber;
    std::optional<std::string> price;
    std::optional<std::string> currency;

  private:
    std::optional<std::string> applicationUsername_;
};

}  // namespace sdk
