#include "server/OrderStore.h"

#include "platform/runtime/BoundedJson.h"
#include "server/RandomText.h"

namespace server {

OrderStore::OrderStore(Database& database) : database_(database) {
    database_.execute(R"(
        CREATE TABLE IF NOT EXISTS orders (
            order_no TEXT PRIMARY KEY,
            user_id INTEGER NOT NULL,
            from_web INTEGER NOT NULL,
            status INTEGER NOT NULL,
            product_id TEXT NOT NULL,
            request TEXT NOT NULL,
            created_at INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS receipts (
            transaction_id TEXT PRIMARY KEY,
            order_no TEXT NOT NULL,
            receipt TEXT NOT NULL,
            verified_at INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS deliveries (
            transaction_id TEXT PRIMARY KEY,
            order_no TEXT NOT NULL,
            count INTEGER NOT NULL);
        CREATE TABLE IF NOT EXISTS web_pay_keys (
            order_no TEXT PRIMARY KEY,
            pay_key TEXT NOT NULL);
    )");
}

OrderRecord OrderStore::create(std::int64_t userId, bool fromWebPage, const std::string& productId,
                               const nlohmann::json& request, std::int64_t now) {
    OrderRecord order{"PO" + std::to_string(now) + RandomText::hex(6),
                      userId,
                      fromWebPage,
                      kPending,
                      productId,
                      request};
    Statement(database_,
              "INSERT INTO orders (order_no, user_id, from_web, status, product_id, request, "
              "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)")
        .bind(1, order.orderNumber)
        .bind(2, userId)
        .bind(3, static_cast<std::int64_t>(fromWebPage))
        .bind(4, static_cast<std::int64_t>(kPending))
        .bind(5, productId)
        .bind(6, platform::BoundedJson::text(request))
        .bind(7, now)
        .run();
    return order;
}

std::optional<OrderRecord> OrderStore::find(const std::string& orderNumber) {
    Statement select(database_,
                     "SELECT order_no, user_id, from_web, status, product_id, request FROM orders "
                     "WHERE order_no = ?");
    select.bind(1, orderNumber);
    if (!select.step()) {
        return std::nullopt;
    }
    return OrderRecord{
        select.text(0),        select.number(1),
        select.number(2) != 0, static_cast<int>(select.number(3)),
        select.text(4),        nlohmann::json::parse(select.text(5), nullptr, false)};
}

bool OrderStore::setStatus(const std::string& orderNumber, int status) {
    Statement(database_, "UPDATE orders SET status = ? WHERE order_no = ?")
        .bind(1, static_cast<std::int64_t>(status))
        .bind(2, orderNumber)
        .run();
    return database_.changes() > 0;
}

std::optional<std::string> OrderStore::orderOfTransaction(const std::string& transactionId) {
    Statement select(database_, "SELECT order_no FROM receipts WHERE transaction_id = ?");
    select.bind(1, transactionId);
    if (!select.step()) {
        return std::nullopt;
    }
    return select.text(0);
}

void OrderStore::recordReceipt(const std::string& transactionId, const std::string& orderNumber,
                               const std::string& receipt, std::int64_t now) {
    Statement(database_,
              "INSERT OR IGNORE INTO receipts (transaction_id, order_no, receipt, verified_at) "
              "VALUES (?, ?, ?, ?)")
        .bind(1, transactionId)
        .bind(2, orderNumber)
        .bind(3, receipt)
        .bind(4, now)
        .run();
}

void OrderStore::deliver(const std::string& transactionId, const std::string& orderNumber) {
    Statement(database_,
              "INSERT INTO deliveries (transaction_id, order_no, count) VALUES (?, ?, 1) "
              "ON CONFLICT(transaction_id) DO UPDATE SET count = count + 1")
        .bind(1, transactionId)
        .bind(2, orderNumber)
        .run();
}

std::string OrderStore::webPayKey(const std::string& orderNumber) {
    Statement(database_, "INSERT OR IGNORE INTO web_pay_keys (order_no, pay_key) VALUES (?, ?)")
        .bind(1, orderNumber)
        .bind(2, RandomText::hex(16))
        .run();
    Statement select(database_, "SELECT pay_key FROM web_pay_keys WHERE order_no = ?");
    select.bind(1, orderNumber);
    return select.step() ? select.text(0) : std::string();
}

bool OrderStore::webPayKeyMatches(const std::string& orderNumber, const std::string& key) {
    Statement select(database_, "SELECT pay_key FROM web_pay_keys WHERE order_no = ?");
    select.bind(1, orderNumber);
    return !key.empty() && select.step() && select.text(0) == key;
}

nlohmann::json OrderStore::deliveries() {
    Statement select(database_, "SELECT transaction_id, order_no, count FROM deliveries");
    nlohmann::json all = nlohmann::json::object();
    while (select.step()) {
        all[select.text(0)] = {{"order_no", select.text(1)}, {"count", select.number(2)}};
    }
    return all;
}

void OrderStore::clear() {
    database_.execute(
        "DELETE FROM web_pay_keys; DELETE FROM deliveries; DELETE FROM receipts; DELETE FROM "
        "orders;");
}

}  // namespace server
