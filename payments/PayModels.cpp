/*
 * Ties the payment models to JSON: each model gives a table from field names to its members, and a
 * key map that says under which keys the configuration places those fields. The tables are fixed
 * and built once, while the key maps are read through the shared configuration.
 */
#include "payments/PayModels.h"

#include "foundation/config/SDKConfig.h"

namespace sdk {

const FieldTable<PayChannel>& PayChannel::fields() {
    // Built on the first call and shared afterwards. A member added to the struct needs an entry
    // here to be mapped.
    static const FieldTable<PayChannel> table{
        {"showsHeader", &PayChannel::showsHeader}, {"name", &PayChannel::name},
        {"iconURL", &PayChannel::iconURL},         {"type", &PayChannel::type},
        {"payURL", &PayChannel::payURL},           {"tagText", &PayChannel::tagText},
        {"detailText", &PayChannel::detailText},   {"price", &PayChannel::price},
        {"noteText", &PayChannel::noteText},
    };
    return table;
}

const nlohmann::json& PayChannel::keyMapping() {
    // Looked up on each call, unlike the table, which is kept in a static.
    return SDKConfig::shared().strings().payChannelKeyMap;
}

const FieldTable<PayOrder>& PayOrder::fields() {
    static const FieldTable<PayOrder> table{
        {"showsChooser", &PayOrder::showsChooser},
        {"currency", &PayOrder::currency},
        {"serverOrderNumber", &PayOrder::serverOrderNumber},
        {"channels", &PayOrder::channels},
        {"amount", &PayOrder::amount},
        {"price", &PayOrder::price},
        {"detailText", &PayOrder::detailText},
        {"noteText", &PayOrder::noteText},
    };
    return table;
}

const nlohmann::json& PayOrder::keyMapping() {
    return SDKConfig::shared().strings().payOrderKeyMap;
}

const FieldTable<PurchaseReceiptInfo>& PurchaseReceiptInfo::fields() {
    static const FieldTable<PurchaseReceiptInfo> table{
        {"orderNumber", &PurchaseReceiptInfo::orderNumber},
        {"receipt", &PurchaseReceiptInfo::receipt},
        {"productIdentifier", &PurchaseReceiptInfo::productIdentifier},
        {"transactionIdentifier", &PurchaseReceiptInfo::transactionIdentifier},
        {"currency", &PurchaseReceiptInfo::currency},
        {"amount", &PurchaseReceiptInfo::amount},
    };
    return table;
}

const nlohmann::json& PurchaseReceiptInfo::keyMapping() {
    return SDKConfig::shared().strings().purchaseReceiptInfoKeyMap;
}

}  // namespace sdk
