#include "server/PaymentEndpoints.h"

#include <algorithm>

#include "platform/runtime/BoundedJson.h"
#include "server/ServerLog.h"
#include "server/WebPayments.h"

namespace server {
namespace {

bool blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

}  // namespace

void PaymentEndpoints::registerIn(EndpointTable& table) {
    using S = EndpointTable::Session;
    const auto& c = context_.config;
    table.add(c.endpointPath("createOrderPath"), S::required,
              [this](ApiCall& call) { return createOrder(call, false); });
    table.add(c.endpointPath("webCreateOrderPath"), S::required,
              [this](ApiCall& call) { return createOrder(call, true); });
    table.add(c.endpointPath("orderStatusPath"), S::required,
              [this](ApiCall& call) { return orderStatus(call); });
    table.add(c.endpointPath("webOrderStatusPath"), S::required,
              [this](ApiCall& call) { return orderStatus(call); });
    table.add(c.endpointPath("verifyReceiptPath"), S::required,
              [this](ApiCall& call) { return verifyReceipt(call); });
}

nlohmann::json PaymentEndpoints::createOrder(ApiCall& call, bool fromWebPage) {
    auto request = [&](const char* property) {
        return call.text(context_.config.field("payRequestKeyMap", property));
    };
    for (const char* required :
         {"price", "gameOrderNumber", "productId", "productDescription", "serverId"}) {
        if (blank(request(required))) {
            return context_.replies.error("the order lacks " +
                                          context_.config.field("payRequestKeyMap", required));
        }
    }
    nlohmann::json stored = call.params;
    stored.erase(key("userKey"));
    const OrderRecord order = context_.state.orders.create(call.user->id, fromWebPage,
                                                           request("productId"), stored, call.now);
    const std::string price = request("price");
    const std::string currency =
        blank(request("currency")) ? key("currencyCode") : request("currency");

    auto field = [&](const char* property) {
        return context_.config.field("payOrderKeyMap", property);
    };
    nlohmann::json answer = context_.templates.orderAnswer();
    answer[field("serverOrderNumber")] = order.orderNumber;
    answer[field("currency")] = currency;
    answer[field("amount")] = price;
    if (ApiCall::textIn(answer, field("price")).empty()) {
        answer[field("price")] = price;
    }
    auto channelField = [&](const char* property) {
        return context_.config.field("payChannelKeyMap", property);
    };
    const std::string webMarker = key("payTypeWebMarker");
    for (auto& channel : answer[field("channels")]) {
        if (!channel.is_object()) {
            continue;
        }
        if (ApiCall::textIn(channel, channelField("price")).empty()) {
            channel[channelField("price")] = price;
        }
        // A web channel without a page of its own pays on this server's page for the order.
        const bool web =
            !webMarker.empty() &&
            ApiCall::textIn(channel, channelField("type")).find(webMarker) != std::string::npos;
        if (web && ApiCall::textIn(channel, channelField("payURL")).empty()) {
            channel[channelField("payURL")] = WebPayments(context_).pageAddress(order.orderNumber);
        }
    }
    ServerLog::line("order " + order.orderNumber + " for account " + std::to_string(call.user->id) +
                    ": " + request("productId") + " at " + price + " " + currency +
                    (fromWebPage ? " (web page)" : ""));
    return context_.replies.success({{key("responseDataKey"), answer}});
}

std::optional<OrderRecord> PaymentEndpoints::ownOrder(const ApiCall& call,
                                                      const std::string& orderNumber) {
    auto order = context_.state.orders.find(orderNumber);
    if (!order || order->userId != call.user->id) {
        return std::nullopt;
    }
    return order;
}

nlohmann::json PaymentEndpoints::statusAnswer(const OrderRecord& order, int status) const {
    return context_.replies.success(
        {{key("responseDataKey"),
          {{key("orderStatusKey"), status}, {key("idKey"), order.orderNumber}}}});
}

nlohmann::json PaymentEndpoints::orderStatus(ApiCall& call) {
    auto order = ownOrder(call, call.text(key("idKey")));
    if (!order) {
        return context_.replies.error("no such order");
    }
    return statusAnswer(*order, order->status);
}

std::optional<nlohmann::json> PaymentEndpoints::purchaseIn(const nlohmann::json& payload,
                                                           const std::string& transactionId) {
    const auto& purchases = payload.value("in_app", nlohmann::json());
    if (!purchases.is_array()) {
        return std::nullopt;
    }
    for (const auto& purchase : purchases) {
        if (purchase.is_object() && ApiCall::textIn(purchase, "transaction_id") == transactionId) {
            return purchase;
        }
    }
    return std::nullopt;
}

nlohmann::json PaymentEndpoints::verifyReceipt(ApiCall& call) {
    auto field = [&](const char* property) {
        return call.text(context_.config.field("purchaseReceiptInfoKeyMap", property));
    };
    auto order = ownOrder(call, field("orderNumber"));
    if (!order) {
        return context_.replies.error("no such order");
    }
    auto& orders = context_.state.orders;
    auto reject = [&](const std::string& why) {
        // A paid order stays paid whatever is sent for it later.
        if (order->status != OrderStore::kPaid) {
            orders.setStatus(order->orderNumber, OrderStore::kFailed);
        }
        ServerLog::line("receipt for order " + order->orderNumber + " refused: " + why);
        return context_.replies.error("the receipt was refused: " + why);
    };
    const auto payload = context_.receipts.verify(field("receipt"));
    if (!payload) {
        return reject("not signed by the store");
    }
    const std::string transactionId = field("transactionIdentifier");
    if (transactionId.empty()) {
        return reject("no transaction named");
    }
    const auto purchase = purchaseIn(*payload, transactionId);
    if (!purchase) {
        return reject("transaction " + transactionId + " is not in it");
    }
    const std::string productId = ApiCall::textIn(*purchase, "product_id");
    if (productId != order->productId) {
        return reject("it is for " + productId + ", the order for " + order->productId);
    }
    // The payment's user name names the order it pays and the user who paid.
    auto parsed = platform::BoundedJson::parse(ApiCall::textIn(*purchase, "application_username"));
    const auto* username = std::get_if<nlohmann::json>(&parsed);
    if (!username || !username->is_object()) {
        return reject("its payment names no order");
    }
    const std::string paidOrder = ApiCall::textIn(*username, key("paymentUsernameKey2"));
    if (paidOrder != order->orderNumber) {
        return reject("it pays another order");
    }
    if (ApiCall::textIn(*username, key("paymentUsernameKey3")) != std::to_string(call.user->id)) {
        return reject("another user paid it");
    }
    if (auto paid = orders.orderOfTransaction(transactionId); paid && *paid != order->orderNumber) {
        return reject("transaction " + transactionId + " already paid order " + *paid);
    }
    if (order->status == OrderStore::kPaid) {
        ServerLog::line("order " + order->orderNumber + " was delivered already");
        return statusAnswer(*order, OrderStore::kPaid);
    }
    orders.recordReceipt(transactionId, order->orderNumber, field("receipt"), call.now);
    orders.setStatus(order->orderNumber, OrderStore::kPaid);
    orders.deliver(transactionId, order->orderNumber);
    ServerLog::line("order " + order->orderNumber + " paid by transaction " + transactionId +
                    " and delivered");
    return statusAnswer(*order, OrderStore::kPaid);
}

}  // namespace server
