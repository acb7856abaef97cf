#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "server/Database.h"

namespace server {

struct OrderRecord {
    std::string orderNumber;
    std::int64_t userId = 0;
    bool fromWebPage = false;
    int status = 0;  // 0 pending, 1 paid, -1 failed
    std::string productId;
    nlohmann::json request;  // the create-order parameters as received
};

// Orders, the receipts that paid them and the deliveries they earned. A store transaction pays
// one order only, and an order is delivered once.
class OrderStore {
  public:
    static constexpr int kPending = 0;
    static constexpr int kPaid = 1;
    static constexpr int kFailed = -1;

    explicit OrderStore(Database& database);
    OrderRecord create(std::int64_t userId, bool fromWebPage, const std::string& productId,
                       const nlohmann::json& request, std::int64_t now);
    std::optional<OrderRecord> find(const std::string& orderNumber);
    bool setStatus(const std::string& orderNumber, int status);
    // The order a transaction already paid, if any.
    std::optional<std::string> orderOfTransaction(const std::string& transactionId);
    void recordReceipt(const std::string& transactionId, const std::string& orderNumber,
                       const std::string& receipt, std::int64_t now);
    // The game is credited for the order the transaction paid: counted per transaction.
    void deliver(const std::string& transactionId, const std::string& orderNumber);
    // The key of the order's web-pay page, made at the first ask.
    std::string webPayKey(const std::string& orderNumber);
    // Whether the key is the one handed out for the order's web-pay page.
    bool webPayKeyMatches(const std::string& orderNumber, const std::string& key);
    // {transaction id: {"order_no", "count"}} of every delivery.
    nlohmann::json deliveries();
    void clear();

  private:
    Database& database_;
};

}  // namespace server
